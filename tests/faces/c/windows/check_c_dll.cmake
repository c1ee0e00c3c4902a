# Reads ecc200_c.dll and the programs that use it with objdump -p:
#  - the DLL exports exactly the functions of <ecc200/ecc200_c.h> (EXPECTED,
#    the list libecc200_c.so is checked against) under their plain C names
#    and, on x86 (ARCH), each one's __stdcall twin NAME_std, undecorated;
#  - the DLL imports only Windows' own DLLs (the C++ runtime is linked in
#    statically), the programs those and ecc200_c.dll;
#  - every host calls every function: PLAIN_HOSTS import from ecc200_c.dll
#    exactly the plain names, STDCALL_HOSTS exactly the twins.
# Usage: cmake -DOBJDUMP=... -DARCH=x86|x64 -DEXPECTED=... -DDLL=...
#        -DPLAIN_HOSTS=a;b -DSTDCALL_HOSTS=c;d -DPROGRAMS=e;f -P check_c_dll.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/expect_same_list.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../../support/pe_imports.cmake)

file(STRINGS ${EXPECTED} plain)
list(TRANSFORM plain APPEND _std OUTPUT_VARIABLE twins)
set(expected ${plain})
if(ARCH STREQUAL "x86")
  list(APPEND expected ${twins})
endif()

objdump_private(${DLL} dll_text)
export_names(${DLL} "${dll_text}" found)
ecc200_expect_same_list("${found}" "${expected}" "the names in the export table of ${DLL}")
list(LENGTH found count)
message(STATUS "${count} exports match the functions of the C API (${ARCH})")
check_imports(${DLL} "${dll_text}")

foreach(kind plain twins)
  if(kind STREQUAL "plain")
    set(hosts ${PLAIN_HOSTS})
  else()
    set(hosts ${STDCALL_HOSTS})
  endif()
  foreach(host IN LISTS hosts)
    objdump_private(${host} text)
    import_names(${host} "${text}" ecc200_c.dll calls)
    ecc200_expect_same_list("${calls}" "${${kind}}" "the functions ${host} imports and those of the C API")
  endforeach()
endforeach()
foreach(program IN LISTS PLAIN_HOSTS STDCALL_HOSTS PROGRAMS)
  objdump_private(${program} text)
  check_imports(${program} "${text}" ecc200_c.dll)
endforeach()
