# The terminfo library, where it is there, gives zdxseek its terminal's key
# sequences (terminal/key_table.cpp); otherwise the built-in key table alone
# serves, said in one line.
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
