# ecc200_c.dll, the C API of <ecc200/ecc200_c.h> for 32- and 64-bit Windows
# (included by the top-level CMakeLists.txt when the target is Windows, with
# cmake/mingw-i686.cmake or cmake/mingw-x86_64.cmake), with the import
# libraries libecc200_c.dll.a (MinGW) and ecc200_c.lib (Microsoft's format).
#
# It exports every ecc200_ function under its plain C name (cdecl on x86, the
# one convention on x64) and, on x86, its __stdcall twin NAME_std,
# undecorated, for hosts that call nothing else (VBA, VB6). The twins and the
# module-definition file of the exports come from the header at build time
# (faces/c/windows/derive_exports.sh); tests/faces/c/windows checks the
# export table. Like ecc200.dll it links the C++ runtime statically, imports
# only Windows' own DLLs and lets no exception out. It is a DLL of its own:
# ecc200.dll exports the KZPB7 functions and nothing else.
find_program(ECC200_CLANG clang REQUIRED)
find_program(ECC200_JQ jq REQUIRED)
find_program(ECC200_LLVM_DLLTOOL llvm-dlltool REQUIRED)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ECC200_C_ARCH x86)
  set(dlltool_flags -m i386 -k) # -k: NAME_std@N imported as NAME_std
else()
  set(ECC200_C_ARCH x64)
  set(dlltool_flags -m i386:x86-64)
endif()

set(ECC200_C_DEF ${CMAKE_CURRENT_BINARY_DIR}/ecc200_c.def)
set(ECC200_C_STDCALL_HEADER ${CMAKE_CURRENT_BINARY_DIR}/ecc200_c_stdcall.h)
set(derived ${ECC200_C_DEF})
if(ECC200_C_ARCH STREQUAL "x86")
  list(APPEND derived ${ECC200_C_STDCALL_HEADER} ${CMAKE_CURRENT_BINARY_DIR}/ecc200_c_stdcall.c)
endif()
add_custom_command(
  OUTPUT ${derived}
  COMMAND ${CMAKE_COMMAND} -E env CLANG=${ECC200_CLANG} JQ=${ECC200_JQ} GENERATED_INCLUDE=${ECC200_GENERATED_INCLUDE}
          bash ${CMAKE_CURRENT_SOURCE_DIR}/faces/c/windows/derive_exports.sh ${CMAKE_CURRENT_SOURCE_DIR}
          ${CMAKE_C_COMPILER} ${CMAKE_NM} ${ECC200_C_ARCH} ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS include/ecc200/ecc200_c.h faces/c/windows/derive_exports.sh
  COMMENT "Deriving the exports of ecc200_c.dll (${ECC200_C_ARCH}) from include/ecc200/ecc200_c.h"
  VERBATIM)
target_sources(ecc200_c PRIVATE ${derived})
if(ECC200_C_ARCH STREQUAL "x86")
  # The twins' NAME_std@N exported as NAME_std.
  target_link_options(ecc200_c PRIVATE -Wl,--kill-at)
  target_include_directories(ecc200_c PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  install(FILES ${ECC200_C_STDCALL_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ecc200)
endif()
set_target_properties(ecc200_c PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Both import libraries from the module-definition file: ecc200_c.lib and,
# in place of the linker's own (which, with --kill-at, would lose the twins'
# decoration that hosts refer to), libecc200_c.dll.a.
set(ECC200_C_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/bin/ecc200_c.lib)
add_custom_command(TARGET ecc200_c POST_BUILD
  COMMAND ${ECC200_LLVM_DLLTOOL} ${dlltool_flags} -D ecc200_c.dll -d ${ECC200_C_DEF} -l ${ECC200_C_MSVC_IMPORT_LIBRARY}
  COMMAND ${ECC200_LLVM_DLLTOOL} ${dlltool_flags} -D ecc200_c.dll -d ${ECC200_C_DEF} -l $<TARGET_LINKER_FILE:ecc200_c>
  BYPRODUCTS ${ECC200_C_MSVC_IMPORT_LIBRARY}
  VERBATIM)
install(FILES ${ECC200_C_MSVC_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})

if(ECC200_WINDOWS_TESTS)
  add_subdirectory(tests/faces/c/windows)
endif()
