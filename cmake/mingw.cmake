# What the MinGW-w64 toolchain files share (cmake/mingw-i686.cmake,
# cmake/mingw-x86_64.cmake set ECC200_MINGW_PREFIX and the processor first).
# The posix thread model gives the full C++ thread library; everything of the
# compiler's runtime (libgcc, libstdc++, winpthread) is linked statically, so
# the DLLs and the programs need only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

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
