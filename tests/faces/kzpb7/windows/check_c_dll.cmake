# Reads ecc200_c.dll and the programs that use it with objdump -p:
#  - the DLL exports exactly the functions of <ecc200/ecc200_c.h> (EXPECTED,
#    the list libecc200_c.so is checked against), under their plain C names;
#  - the DLL imports only Windows' own DLLs (the C++ runtime is linked in
#    statically), PROGRAMS those and ecc200_c.dll.
# Usage: cmake -DOBJDUMP=... -DEXPECTED=... -DDLL=... -DPROGRAMS=a;b -P check_c_dll.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/expect_same_list.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pe_imports.cmake)

objdump_private(${DLL} dll_text)
export_names(${DLL} "${dll_text}" found)
file(STRINGS ${EXPECTED} expected)
ecc200_expect_same_list("${found}" "${expected}" "the names in the export table of ${DLL}")
list(LENGTH found count)
message(STATUS "${count} exports match the functions of the C API")

check_imports(${DLL} "${dll_text}")
foreach(program IN LISTS PROGRAMS)
  objdump_private(${program} text)
  check_imports(${program} "${text}" ecc200_c.dll)
endforeach()
