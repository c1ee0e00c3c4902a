# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
# The posix thread model gives the full C++ thread library; everything of the
# compiler's runtime (libgcc, libstdc++, winpthread) is linked statically, so
# ecc200.dll and the programs need only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ECC200_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ECC200_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ECC200_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ECC200_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ECC200_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows programs through Wine when it is there.
find_program(ECC200_WINE wine)
if(ECC200_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ECC200_WINE})
endif()
