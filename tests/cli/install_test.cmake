# cmake --install into a fresh prefix, then build and run the consumers (the
# C++ one, and the C API's from C) against it twice: through
# find_package(ecc200) and through pkg-config; and run the installed tool.
# -DBUILD=<build dir> -DSOURCE=<this folder> -DWORK=<scratch>
# [-DFLAGS=<compiler flags of the build, e.g. the sanitizers>]
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(PREFIX ${WORK}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
foreach(f bin/ecc200 lib/libecc200.so lib/libecc200_gdiplus.so lib/libecc200_core.a lib/libecc200_output.a include/ecc200/ecc200.h
          include/ecc200/core/vocabulary.h include/ecc200/kzpb7.h include/ecc200/gdiplus/gdiplus.h
          share/man/man1/ecc200.1 lib/cmake/ecc200/ecc200Config.cmake lib/cmake/ecc200/ecc200ConfigVersion.cmake
          lib/pkgconfig/ecc200.pc lib/pkgconfig/ecc200-core.pc include/ecc200/ecc200_c.h lib/libecc200_c.so
          lib/pkgconfig/ecc200-c.pc share/doc/ecc200/NOTICE share/doc/ecc200/Apache-2.0.txt)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/consumer -DCMAKE_PREFIX_PATH=${PREFIX}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_C_FLAGS=${FLAGS}" -DCMAKE_BUILD_RPATH=${PREFIX}/lib)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer)
if(NOT OUT STREQUAL "16 x 16 same, 307 x 307 pixels\n")
  message(FATAL_ERROR "consumer (find_package) printed: ${OUT}")
endif()
set(C_CONSUMER_OUT "16 x 16, 20 x 20 pixels, 1.0.0\n")
run(${WORK}/consumer/c_consumer)
if(NOT OUT STREQUAL C_CONSUMER_OUT)
  message(FATAL_ERROR "C consumer (find_package) printed: ${OUT}")
endif()

set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
run(pkg-config --cflags --libs ecc200 ecc200-core)
string(STRIP "${OUT}" pkg)
separate_arguments(pkg UNIX_COMMAND "${pkg}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
run(c++ -std=c++20 ${flags} ${SOURCE}/consumer/main.cpp ${pkg} -Wl,-rpath,${PREFIX}/lib -o ${WORK}/pkg-consumer)
run(${WORK}/pkg-consumer)
if(NOT OUT STREQUAL "16 x 16 same, 307 x 307 pixels\n")
  message(FATAL_ERROR "consumer (pkg-config) printed: ${OUT}")
endif()

# The C API through pkg-config, compiled as C.
run(pkg-config --cflags --libs ecc200-c)
string(STRIP "${OUT}" pkg)
separate_arguments(pkg UNIX_COMMAND "${pkg}")
run(cc -std=c99 -Wall -Wextra -Werror ${flags} ${SOURCE}/consumer/c_consumer.c ${pkg} -Wl,-rpath,${PREFIX}/lib
    -o ${WORK}/pkg-c-consumer)
run(${WORK}/pkg-c-consumer)
if(NOT OUT STREQUAL C_CONSUMER_OUT)
  message(FATAL_ERROR "C consumer (pkg-config) printed: ${OUT}")
endif()

# The installed tool is stripped: no symbol table, no debug information.
run(readelf -S ${PREFIX}/bin/ecc200)
if(OUT MATCHES "\\.(symtab|debug_[a-z]+)")
  message(FATAL_ERROR "installed tool not stripped: it has a .${CMAKE_MATCH_1} section")
endif()

run(${PREFIX}/bin/ecc200 --version)
if(NOT OUT MATCHES "^ecc200 [0-9]")
  message(FATAL_ERROR "installed tool printed: ${OUT}")
endif()
file(REMOVE_RECURSE ${WORK})
