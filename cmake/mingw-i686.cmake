# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686):
# ecc200.dll for the KZPB7 hosts and the C API's ecc200_c.dll (x86).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ECC200_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# ctest runs the Windows programs through Wine when it is there.
find_program(ECC200_WINE wine)
if(ECC200_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ECC200_WINE})
endif()
