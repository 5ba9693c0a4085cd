# zdxlist writes JSON through nlohmann/json, a header-only library (Debian
# nlohmann-json3-dev): nothing is linked, so the package needs nothing of it.
# Without the library zdxlist is not built, said in one line, and neither are
# the tests, which run zdxlist; where the tests are required, so is the
# library. Defines ZDX_LISTER; comes after cmake/TestLibraries.cmake.
find_package(nlohmann_json 3 CONFIG QUIET)
set(ZDX_LISTER ${nlohmann_json_FOUND})
if(NOT nlohmann_json_FOUND)
  string(TOUPPER "${ZDX_BUILD_TESTS}" _zdx_tests_mode)
  if(ZDX_TESTS AND NOT _zdx_tests_mode STREQUAL "AUTO")
    message(FATAL_ERROR
      "ZDX_BUILD_TESTS is ON, but the tests run zdxlist, which needs nlohmann_json (not "
      "found). Install the Debian package nlohmann-json3-dev (scripts/install-deps), or "
      "configure with -DZDX_BUILD_TESTS=OFF.")
  elseif(ZDX_TESTS)
    set(ZDX_TESTS OFF)
    message(STATUS
      "zdxlist and the tests, which run it, not built (nlohmann_json not found): they need "
      "the Debian package nlohmann-json3-dev.")
  else()
    message(STATUS
      "zdxlist not built (nlohmann_json not found): it needs the Debian package "
      "nlohmann-json3-dev.")
  endif()
endif()
