# Hardening of everything built here (ZDX_HARDENING, on by default): stack
# protection, position-independent executables, full RELRO (-z relro -z now)
# and, in the optimised configurations only, _FORTIFY_SOURCE=2 (it needs
# optimisation and warns without it). The fuzz preset turns it off: fortified
# library calls hide overflows from the sanitizers.
if(NOT ZDX_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(OUTPUT_VARIABLE _zdx_pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  message(WARNING "The linker makes no position-independent executables: ${_zdx_pie_output}")
endif()

check_cxx_compiler_flag(-fstack-protector-strong ZDX_HAVE_STACK_PROTECTOR_STRONG)
if(ZDX_HAVE_STACK_PROTECTOR_STRONG)
  add_compile_options(-fstack-protector-strong)
endif()

check_linker_flag(CXX "LINKER:-z,relro,-z,now" ZDX_HAVE_RELRO_NOW)
if(ZDX_HAVE_RELRO_NOW)
  add_link_options("LINKER:-z,relro,-z,now")
endif()

# Undefined first: some compilers define it already, and a second definition warns.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
