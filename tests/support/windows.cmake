# What the Windows tests share (tests/faces/kzpb7/windows, tests/faces/c/windows),
# included by the top-level CMakeLists.txt in a cross build for Windows:
#  - ECC200_WINDOWS_TESTS, off by itself when lld-link or zxing-cpp is not on
#    the build machine (the faces' windows.cmake add their tests when it is on);
#  - the native helpers of tests/support/native, built with the build
#    machine's compilers: ECC200_PNG_READER (decodes PNGs with zxing-cpp and
#    libdmtx) and libecc200_c.so in ECC200_NATIVE_C_API_DIR;
#  - ecc200_msvc_program(), a Windows program built with Microsoft's ABI.
option(ECC200_WINDOWS_TESTS "Build the Windows tests (run under Wine)" ON)
if(ECC200_WINDOWS_TESTS)
  find_program(ECC200_LLD_LINK lld-link)
  find_program(ECC200_CLANGXX clang++)
  find_file(ECC200_HOST_ZXING ZXingConfig.cmake PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/ZXing
            /usr/lib/x86_64-linux-gnu/cmake/ZXing /usr/lib/cmake/ZXing NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ECC200_LLD_LINK OR NOT ECC200_CLANGXX OR NOT ECC200_HOST_ZXING)
    set(ECC200_WINDOWS_TESTS OFF)
    list(APPEND ECC200_LEFT_OUT "the Windows tests (no clang, lld-link or zxing-cpp here)")
  endif()
endif()
if(NOT ECC200_WINDOWS_TESTS)
  return()
endif()
enable_testing()

include(ExternalProject)
ExternalProject_Add(ecc200_native
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/support/native
  BINARY_DIR ${CMAKE_BINARY_DIR}/native
  CMAKE_ARGS -DECC200_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release -DECC200_WERROR=${ECC200_WERROR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
set(ECC200_PNG_READER ${CMAKE_BINARY_DIR}/native/png_reader)
set(ECC200_NATIVE_C_API_DIR ${CMAKE_BINARY_DIR}/native/ecc200)

find_library(ECC200_KERNEL32 kernel32 REQUIRED)

# ecc200_msvc_program(NAME SOURCE file LANGUAGE C|CXX [FLAGS ...] [LIBRARIES ...]
#                     [DEPENDS ...])
# bin/NAME.exe (target NAME) from one source file, compiled by clang for
# <arch>-pc-windows-msvc and linked by lld-link against LIBRARIES and
# kernel32, with no C runtime (none of Microsoft's is at hand here): the
# program's entry point is HostMain. As a program built with Microsoft's
# compiler, or by a language that binds to C with that ABI.
function(ecc200_msvc_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;LANGUAGE" "FLAGS;LIBRARIES;DEPENDS")
  set(flags -O2 -Wall -Wextra)
  if(ECC200_WERROR)
    list(APPEND flags -Werror)
  endif()
  if(arg_LANGUAGE STREQUAL "C")
    list(PREPEND flags -x c -std=c99 -Wpedantic)
  else()
    list(PREPEND flags -std=c++20 -fno-exceptions)
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(target i686-pc-windows-msvc)
    set(link_flags /safeseh:no) # MinGW's import libraries carry no SafeSEH tables.
  else()
    set(target x86_64-pc-windows-msvc)
    set(link_flags "")
  endif()
  set(exe ${CMAKE_BINARY_DIR}/bin/${name}.exe)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${name}.obj)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${ECC200_CLANGXX} --target=${target} ${flags} ${arg_FLAGS} -I${CMAKE_SOURCE_DIR}
            -I${CMAKE_SOURCE_DIR}/include -I${ECC200_GENERATED_INCLUDE} -c ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SOURCE} -o ${obj}
    COMMAND ${ECC200_LLD_LINK} /nologo ${link_flags} /entry:HostMain /subsystem:console /nodefaultlib
            /out:${exe} ${obj} ${arg_LIBRARIES} ${ECC200_KERNEL32}
    DEPENDS ${arg_SOURCE} ${arg_DEPENDS}
    COMMENT "Building ${name}.exe with Microsoft's ABI"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
endfunction()
