# Decides once whether the test suite is built; every directory asks ZDX_TESTS.
#
#   ZDX_BUILD_TESTS=AUTO  built when GoogleTest and libvterm (through pkg-config)
#                         are found, otherwise one status line says what to install
#   ZDX_BUILD_TESTS=ON    required: configuring fails without them
#   ZDX_BUILD_TESTS=OFF   not built
set(ZDX_TESTS OFF)
set(_zdx_packages "libgtest-dev, libvterm-dev and pkg-config")

string(TOUPPER "${ZDX_BUILD_TESTS}" _zdx_mode)
if(_zdx_mode MATCHES "^(ON|YES|TRUE|Y|1)$")
  set(_zdx_mode ON)
elseif(_zdx_mode MATCHES "^(OFF|NO|FALSE|N|0|)$")
  set(_zdx_mode OFF)
elseif(NOT _zdx_mode STREQUAL "AUTO")
  message(FATAL_ERROR "ZDX_BUILD_TESTS is '${ZDX_BUILD_TESTS}'; it takes AUTO, ON or OFF.")
endif()

if(NOT _zdx_mode STREQUAL "OFF")
  set(_zdx_missing "")
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND _zdx_missing "GoogleTest")
  endif()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  if(NOT PKG_CONFIG_FOUND)
    list(APPEND _zdx_missing "pkg-config")
  elseif(NOT VTERM_FOUND)
    list(APPEND _zdx_missing "libvterm")
  endif()

  if(_zdx_missing STREQUAL "")
    set(ZDX_TESTS ON)
    enable_testing()
    include(GoogleTest)
  else()
    list(JOIN _zdx_missing ", " _zdx_missing)
    if(_zdx_mode STREQUAL "ON")
      message(FATAL_ERROR
        "ZDX_BUILD_TESTS is ON, but the tests' libraries are missing (not found: "
        "${_zdx_missing}). Install the Debian packages ${_zdx_packages} "
        "(scripts/install-deps), or configure with -DZDX_BUILD_TESTS=OFF.")
    endif()
    message(STATUS
      "Tests not built (not found: ${_zdx_missing}). They need the Debian packages "
      "${_zdx_packages}: run scripts/install-deps and configure again.")
  endif()
endif()
