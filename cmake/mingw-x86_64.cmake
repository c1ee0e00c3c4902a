# Cross build for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64): the C API's ecc200_c.dll (x64). The KZPB7 DLL
# serves 32-bit hosts only and is left out.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ECC200_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# ctest runs the Windows programs through Wine's 64-bit loader when it is there.
find_program(ECC200_WINE64 wine64 PATHS /usr/lib/wine)
if(ECC200_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ECC200_WINE64})
endif()
