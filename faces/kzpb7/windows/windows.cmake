# ecc200.dll for 32-bit Windows hosts (included by the top-level CMakeLists.txt
# when the target is Windows, e.g. with cmake/mingw-i686.cmake).
#
# The DLL exports every KZPB7 function and CPlomvar::operator= twice: under
# MinGW's decorated names (dllexport in include/ecc200/kzpb7.h) and, as aliases
# through a module-definition file, under the names Microsoft's compiler
# gives the same declarations, so hosts built with either compiler can link
# or GetProcAddress them. faces/kzpb7/windows/derive_exports.sh derives that file from
# the header at build time; tests/faces/kzpb7/windows checks the export table against it.

option(ECC200_WINDOWS_TESTS "Build the Windows tests (run under Wine)" ON)
# They need GoogleTest's sources, lld-link (the host built with Microsoft's
# ABI) and zxing-cpp on the build machine (the native PNG reader).
if(ECC200_WINDOWS_TESTS)
  set(ECC200_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest sources to build for Windows")
  find_program(ECC200_LLD_LINK lld-link)
  find_file(ECC200_HOST_ZXING ZXingConfig.cmake PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/ZXing
            /usr/lib/x86_64-linux-gnu/cmake/ZXing /usr/lib/cmake/ZXing NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT EXISTS ${ECC200_GTEST_SOURCE_DIR}/CMakeLists.txt OR NOT ECC200_LLD_LINK OR NOT ECC200_HOST_ZXING)
    set(ECC200_WINDOWS_TESTS OFF)
    list(APPEND ECC200_LEFT_OUT "the Windows tests (no GoogleTest sources, lld-link or zxing-cpp here)")
  endif()
endif()

# ecc200.dll with the import library libecc200.dll.a, and the programs that
# use it, all in bin/ so that Windows finds the DLL beside them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_target_properties(ecc200_kzpb7 PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(ECC200_EXPORTS_DEF ${CMAKE_CURRENT_BINARY_DIR}/ecc200_msvc_aliases.def)
set(ECC200_IMPORT_DEF ${CMAKE_CURRENT_BINARY_DIR}/ecc200_msvc_import.def)
set(ECC200_EXPORTS_TABLE ${CMAKE_CURRENT_BINARY_DIR}/ecc200_exports.inc)
find_program(ECC200_CLANGXX clang++ REQUIRED)
find_program(ECC200_LLVM_NM llvm-nm REQUIRED)
find_program(ECC200_JQ jq REQUIRED)
find_program(ECC200_LLVM_DLLTOOL llvm-dlltool REQUIRED)
add_custom_command(
  OUTPUT ${ECC200_EXPORTS_DEF} ${ECC200_IMPORT_DEF} ${ECC200_EXPORTS_TABLE}
  COMMAND ${CMAKE_COMMAND} -E env CLANGXX=${ECC200_CLANGXX} LLVM_NM=${ECC200_LLVM_NM} JQ=${ECC200_JQ}
          bash ${CMAKE_CURRENT_SOURCE_DIR}/faces/kzpb7/windows/derive_exports.sh
          ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CXX_COMPILER} ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS include/ecc200/kzpb7.h faces/kzpb7/windows/derive_exports.sh faces/kzpb7/windows/msvc_entry_points.txt
  COMMENT "Deriving Microsoft-decorated export aliases from include/ecc200/kzpb7.h"
  VERBATIM)
target_sources(ecc200_kzpb7 PRIVATE ${ECC200_EXPORTS_DEF} faces/kzpb7/windows/msvc_bitmap.cpp)
add_custom_target(ecc200_exports_table DEPENDS ${ECC200_EXPORTS_TABLE})

# ecc200.lib, the import library in Microsoft's format for hosts built with
# Microsoft's compiler, naming the DLL's exports by their decorated names.
set(ECC200_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/bin/ecc200.lib)
add_custom_command(TARGET ecc200_kzpb7 POST_BUILD
  COMMAND ${ECC200_LLVM_DLLTOOL} -m i386 -D ecc200.dll -d ${ECC200_IMPORT_DEF} -l ${ECC200_MSVC_IMPORT_LIBRARY}
  BYPRODUCTS ${ECC200_MSVC_IMPORT_LIBRARY}
  VERBATIM)

# ecc200_c.dll, the C API of <ecc200/ecc200_c.h> (its own DLL: ecc200.dll
# exports the KZPB7 functions and nothing else), with the import libraries
# libecc200_c.dll.a (MinGW) and ecc200_c.lib (Microsoft's format, from the
# module-definition file the linker writes). It exports the ecc200_ functions
# under their plain C names (cdecl, the C default), links the C++ runtime
# statically like ecc200.dll and lets no exception out.
set(ECC200_C_DEF ${CMAKE_BINARY_DIR}/bin/ecc200_c.def)
set(ECC200_C_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/bin/ecc200_c.lib)
set_target_properties(ecc200_c PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
target_link_options(ecc200_c PRIVATE -Wl,--output-def,${ECC200_C_DEF})
add_custom_command(TARGET ecc200_c POST_BUILD
  COMMAND ${ECC200_LLVM_DLLTOOL} -m i386 -D ecc200_c.dll -d ${ECC200_C_DEF} -l ${ECC200_C_MSVC_IMPORT_LIBRARY}
  BYPRODUCTS ${ECC200_C_DEF} ${ECC200_C_MSVC_IMPORT_LIBRARY}
  VERBATIM)
install(FILES ${ECC200_C_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})

add_subdirectory(faces/kzpb7/windows/demo)
if(ECC200_WINDOWS_TESTS)
  enable_testing()
  add_subdirectory(tests/faces/kzpb7/windows)
endif()
