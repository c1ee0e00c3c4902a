# The package as a packager and its users meet it:
#  - a plain configure of the source tree needs nothing that only the
#    benchmark or the Python module needs (Google Benchmark, pybind11 and
#    zint are neither found nor looked for);
#  - cmake --install into a fresh prefix installs what the build made, as
#    built: the libraries, the headers, the CMake package, the pkg-config
#    files, the tool and its man page, the licence; nothing of the GDI+
#    stand-in; cmake --install --strip into another prefix strips;
#  - the tool links no decoder, and --verify finds its readers' module;
#  - consumers built against it, through find_package(ecc200) and through
#    pkg-config with a plain C++ compiler (no language level given) and from
#    C, print what they should; the installed tool runs.
# -DBUILD=<build dir> -DROOT=<source tree> -DSOURCE=<this folder> -DWORK=<scratch>
# -DVERSION=<the project's> [-DFLAGS=<compiler flags of the build, e.g. the sanitizers>]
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

function(expect_output what expected)
  if(NOT OUT STREQUAL expected)
    message(FATAL_ERROR "${what} printed: ${OUT}")
  endif()
endfunction()

# A plain configure, the benchmark's and the Python module's packages made
# unfindable: it succeeds, and none of them was looked for.
run(${CMAKE_COMMAND} -S ${ROOT} -B ${WORK}/plain -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON)
file(STRINGS ${WORK}/plain/CMakeCache.txt cache
     REGEX "^(ECC200_BENCH|ECC200_PYTHON|benchmark_DIR|pybind11_DIR|ZINT_LIBRARY)[:=]")
if(NOT cache STREQUAL "ECC200_BENCH:BOOL=OFF;ECC200_PYTHON:BOOL=OFF")
  message(FATAL_ERROR "a plain configure turned on or looked for the benchmark or the Python module: ${cache}")
endif()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
foreach(f bin/ecc200 share/man/man1/ecc200.1 lib/ecc200/ecc200-verify.so lib/libecc200.so lib/libecc200_c.so lib/libecc200_kzpb7.so
          include/ecc200/ecc200.h include/ecc200/output.h include/ecc200/defaults.h include/ecc200/export.h
          include/ecc200/version.h include/ecc200/core/vocabulary.h include/ecc200/ecc200_c.h include/ecc200/kzpb7.h
          lib/cmake/ecc200/ecc200Config.cmake lib/cmake/ecc200/ecc200ConfigVersion.cmake lib/pkgconfig/ecc200.pc
          lib/pkgconfig/ecc200-c.pc lib/pkgconfig/ecc200-kzpb7.pc share/doc/ecc200/LICENSE share/doc/ecc200/NOTICE
          share/doc/ecc200/Apache-2.0.txt)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE standin RELATIVE ${PREFIX} ${PREFIX}/*gdiplus*)
if(standin)
  message(FATAL_ERROR "the GDI+ stand-in installed: ${standin}")
endif()

# Through find_package(ecc200).
run(${CMAKE_COMMAND} -S ${SOURCE}/consumer -B ${WORK}/consumer -DCMAKE_PREFIX_PATH=${PREFIX}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_C_FLAGS=${FLAGS}" -DCMAKE_BUILD_RPATH=${PREFIX}/lib)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
set(CXX_CONSUMER_OUT "16 x 16 same, 307 x 307 pixels, ${VERSION}\n")
set(C_CONSUMER_OUT "14 x 14, 18 x 18 pixels, ${VERSION}\n")
run(${WORK}/consumer/consumer)
expect_output("consumer (find_package)" "${CXX_CONSUMER_OUT}")
run(${WORK}/consumer/c_consumer)
expect_output("C consumer (find_package)" "${C_CONSUMER_OUT}")

# Through pkg-config, with a plain C++ compiler: ecc200's Cflags carry C++20.
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
function(pkg_flags)
  run(pkg-config --cflags --libs ${ARGN})
  string(STRIP "${OUT}" pkg)
  separate_arguments(pkg UNIX_COMMAND "${pkg}")
  set(PKG ${pkg} PARENT_SCOPE)
endfunction()
pkg_flags(ecc200 ecc200-kzpb7)
run(c++ ${flags} ${SOURCE}/consumer/main.cpp ${PKG} -Wl,-rpath,${PREFIX}/lib -o ${WORK}/pkg-consumer)
run(${WORK}/pkg-consumer)
expect_output("consumer (pkg-config)" "${CXX_CONSUMER_OUT}")
# The C API, compiled as C.
pkg_flags(ecc200-c)
run(cc -std=c99 -Wall -Wextra -Werror ${flags} ${SOURCE}/consumer/c_consumer.c ${PKG} -Wl,-rpath,${PREFIX}/lib
    -o ${WORK}/pkg-c-consumer)
run(${WORK}/pkg-c-consumer)
expect_output("C consumer (pkg-config)" "${C_CONSUMER_OUT}")

run(${PREFIX}/bin/ecc200 --version)
expect_output("the installed tool" "ecc200 ${VERSION}\n")
# The decoders are not linked into the tool: --verify loads them, with its
# readers' module, from lib/ecc200/.
run(readelf -d ${PREFIX}/bin/ecc200)
if(OUT MATCHES "NEEDED[^\n]*(ZXing|dmtx)")
  message(FATAL_ERROR "the installed tool links ${CMAKE_MATCH_1}:\n${OUT}")
endif()
run(${PREFIX}/bin/ecc200 --verify -o ${WORK}/verified.png LOT-4711)
if(NOT EXISTS ${WORK}/verified.png)
  message(FATAL_ERROR "the installed tool's --verify wrote no file")
endif()

# The tool and the libraries are installed as built (with their symbol
# tables, and debug information where the build type has it); --strip
# strips them.
set(BINARIES bin/ecc200 lib/libecc200.so lib/libecc200_c.so lib/libecc200_kzpb7.so)
function(expect_symbol_table file wanted)
  run(readelf -S ${file})
  string(FIND "${OUT}" ".symtab" at)
  if(wanted AND at EQUAL -1)
    message(FATAL_ERROR "installed stripped, unasked: ${file}")
  elseif(NOT wanted AND NOT at EQUAL -1)
    message(FATAL_ERROR "not stripped by --strip: ${file}")
  endif()
endfunction()
foreach(f ${BINARIES})
  expect_symbol_table(${PREFIX}/${f} TRUE)
endforeach()
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/stripped --strip)
foreach(f ${BINARIES})
  expect_symbol_table(${WORK}/stripped/${f} FALSE)
endforeach()
file(REMOVE_RECURSE ${WORK})
