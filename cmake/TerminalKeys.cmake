# zdxseek reads its terminal's key sequences from terminfo when the terminfo
# library is there; otherwise the built-in key table alone, said in one line.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
find_package(Terminfo QUIET)
if(Terminfo_FOUND)
  set(ZDX_HAVE_TERMINFO 1)
else()
  set(ZDX_HAVE_TERMINFO 0)
  message(STATUS
    "zdxseek built with its built-in key table alone (libtinfo not found): the keys "
    "of the terminal's terminfo description need the Debian package libncurses-dev.")
endif()
