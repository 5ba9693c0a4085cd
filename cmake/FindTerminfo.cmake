# The terminfo library alone (ncurses' libtinfo, Debian libncurses-dev), for
# reading a terminal's key sequences; none of curses' screen handling.
# Through pkg-config's tinfo when there, otherwise by name. Defines
# Terminfo_FOUND and the target Terminfo::Terminfo.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(PC_TINFO QUIET tinfo)
endif()
find_path(Terminfo_INCLUDE_DIR term.h HINTS ${PC_TINFO_INCLUDE_DIRS})
find_library(Terminfo_LIBRARY NAMES tinfo HINTS ${PC_TINFO_LIBRARY_DIRS})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Terminfo REQUIRED_VARS Terminfo_LIBRARY Terminfo_INCLUDE_DIR)
mark_as_advanced(Terminfo_INCLUDE_DIR Terminfo_LIBRARY)

if(Terminfo_FOUND AND NOT TARGET Terminfo::Terminfo)
  add_library(Terminfo::Terminfo UNKNOWN IMPORTED)
  set_target_properties(Terminfo::Terminfo PROPERTIES
    IMPORTED_LOCATION "${Terminfo_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Terminfo_INCLUDE_DIR}")
endif()
