# ecc200.dll for 32-bit Windows hosts (included by the top-level CMakeLists.txt
# when the target is Windows, e.g. with cmake/mingw-i686.cmake).
#
# The DLL exports every KZPB7 function and CPlomvar::operator= twice: under
# MinGW's decorated names (dllexport in include/ecc200/kzpb7.h) and, as aliases
# through a module-definition file, under the names Microsoft's compiler
# gives the same declarations, so hosts built with either compiler can link
# or GetProcAddress them. faces/kzpb7/windows/derive_exports.sh derives that file from
# the header at build time; tests/faces/kzpb7/windows checks the export table against it.

# Its tests (tests/faces/kzpb7/windows) also need GoogleTest's sources.
set(ECC200_KZPB7_WINDOWS_TESTS ${ECC200_WINDOWS_TESTS})
set(ECC200_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest sources to build for Windows")
if(ECC200_WINDOWS_TESTS AND NOT EXISTS ${ECC200_GTEST_SOURCE_DIR}/CMakeLists.txt)
  set(ECC200_KZPB7_WINDOWS_TESTS OFF)
  list(APPEND ECC200_LEFT_OUT "the tests of ecc200.dll (no GoogleTest sources here)")
endif()

# ecc200.dll with the import library libecc200.dll.a, beside the programs in bin/.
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

add_subdirectory(faces/kzpb7/windows/demo)
if(ECC200_KZPB7_WINDOWS_TESTS)
  add_subdirectory(tests/faces/kzpb7/windows)
endif()
