# Reads ecc200.dll and the Windows programs with objdump -p:
#  - the DLL exports exactly the MinGW and the Microsoft decorated name of
#    every entry of TABLE (derived from include/ecc200/kzpb7.h), nothing else;
#  - the two names are one entry point, except where TABLE gives the
#    Microsoft name one of its own (KZPB7createCode): two entry points then;
#  - CPlomvar::operator= returns with "ret $0x4": thiscall, the callee pops
#    its one stack argument, as Microsoft's compiler expects;
#  - the DLL and PROGRAMS import only Windows' own DLLs and ecc200.dll (the
#    C++ runtime is linked in statically).
# Usage: cmake -DOBJDUMP=... -DTABLE=... -DDLL=... -DPROGRAMS=a;b -P check_dll.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../../cmake/expect_same_list.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../../support/pe_imports.cmake)

# Expected export names.
file(STRINGS ${TABLE} table_lines)
set(expected "")
set(pairs "")
set(assign_symbol "")
foreach(line IN LISTS table_lines)
  if(NOT line MATCHES "^ECC200_EXPORT\\(\"([^\"]+)\", \"([^\"]+)\", \"([^\"]+)\", (\"[^\"]*\")\\)$")
    message(FATAL_ERROR "unreadable line in ${TABLE}: ${line}")
  endif()
  list(APPEND expected "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_4 STREQUAL "\"\"")  # quoted, so an empty entry still matches
    list(APPEND pairs "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}|same")
  else()
    list(APPEND pairs "${CMAKE_MATCH_2}|${CMAKE_MATCH_3}|own")
  endif()
  if(CMAKE_MATCH_1 STREQUAL "CPlomvar::operator=")
    set(assign_symbol "_${CMAKE_MATCH_2}")
  endif()
endforeach()
list(SORT expected)

# The names in the export table ("[Ordinal/Name Pointer] Table" section).
objdump_private(${DLL} dll_text)
export_names(${DLL} "${dll_text}" found)
ecc200_expect_same_list("${found}" "${expected}" "the names in the export table of ${DLL}")
list(LENGTH found count)
message(STATUS "${count} exports match the names derived from the header")

# The entry point of each name: its index into the export address table.
string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] +[0-9a-f]+ Export RVA" addresses "${dll_text}")
foreach(line IN LISTS addresses)
  string(REGEX MATCH "^\\[ *([0-9]+)\\] \\+base\\[ *[0-9]+\\] +([0-9a-f]+)" unused "${line}")
  set(rva_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
foreach(pair IN LISTS pairs)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 mingw)
  list(GET pair 1 msvc)
  list(GET pair 2 kind)
  set(a "${rva_${index_of_${mingw}}}")
  set(b "${rva_${index_of_${msvc}}}")
  if(a STREQUAL "" OR b STREQUAL "")
    message(FATAL_ERROR "no export address for ${mingw} or ${msvc}")
  endif()
  if(kind STREQUAL "same" AND NOT a STREQUAL b)
    message(FATAL_ERROR "${msvc} (${b}) is not an alias of ${mingw} (${a})")
  elseif(kind STREQUAL "own" AND a STREQUAL b)
    message(FATAL_ERROR "${msvc} should be an entry point of its own, but is ${mingw} (${a})")
  endif()
endforeach()
message(STATUS "one entry point per alias pair; own entry points where the table gives them")

if(assign_symbol STREQUAL "")
  message(FATAL_ERROR "no CPlomvar::operator= in ${TABLE}")
endif()
execute_process(COMMAND ${OBJDUMP} -d --disassemble=${assign_symbol} ${DLL} OUTPUT_VARIABLE disassembly)
if(NOT disassembly MATCHES "ret +\\$0x4")
  message(FATAL_ERROR "CPlomvar::operator= does not pop its argument (not thiscall):\n${disassembly}")
endif()

check_imports(${DLL} "${dll_text}")
foreach(program IN LISTS PROGRAMS)
  objdump_private(${program} text)
  check_imports(${program} "${text}" ecc200.dll)
endforeach()
