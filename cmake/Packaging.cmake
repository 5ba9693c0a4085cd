# CPack: a Debian package of the installed programs, manual pages and
# documents (packaging/ holds its copyright and changelog). scripts/package
# makes the source tarball from the files Git tracks; the source generator
# below is for a tree without Git, and leaves out build/ and Git data only.
set(CPACK_PACKAGE_NAME "zdx-coverage-tools")
set(CPACK_PACKAGE_VENDOR "ZDX Coverage Tools")
set(CPACK_PACKAGE_CONTACT "ZDX Coverage Tools maintainers <maintainers@zdx-coverage-tools.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "compile exchange lists and check which access node reaches an exchange")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Control files 0644 (0755 for scripts), as dpkg and lintian expect.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "zdxmake compiles the exchange list EXCH.LST, which names each access node
with its dialling rule, its area code and the exchanges it reaches, into the
binary coverage file ZDXEXCH.DAT. zdxseek loads that file and answers, at the
keyboard or from a pipe, through which node an exchange is reachable and how
to dial it. zdxlist turns a coverage file back into an exchange list, or
into CSV, JSON or a coverage map, and any of these back again; zdxlint
reports where a list does not say what it appears to say, and zdxdiff what
an update changes from one table to another.")

set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
# The patterns go into a generated CMake file, so they use character classes
# rather than backslashes.
string(REGEX REPLACE "([.+*?()|])" "[\\1]" _zdx_source "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${_zdx_source}/build/"
    "^${_zdx_source}/[.]git$"
    "^${_zdx_source}/[.]git/"
    "^${_zdx_source}/[.]cache/"
    "/compile_commands[.]json$"
    "~$")

include(CPack)
