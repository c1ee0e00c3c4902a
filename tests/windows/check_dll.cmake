# Reads ecc200.dll and the Windows programs with objdump -p:
#  - the DLL exports exactly the MinGW and the Microsoft decorated name of
#    every entry of TABLE (derived from interface/kzpb7.h), nothing else;
#  - CPlomvar::operator= returns with "ret $0x4": thiscall, the callee pops
#    its one stack argument, as Microsoft's compiler expects;
#  - the DLL and PROGRAMS import only Windows' own DLLs and ecc200.dll (the
#    C++ runtime is linked in statically).
# Usage: cmake -DOBJDUMP=... -DTABLE=... -DDLL=... -DPROGRAMS=a;b -P check_dll.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/expect_same_list.cmake)
set(windows_dlls kernel32.dll msvcrt.dll user32.dll gdi32.dll gdiplus.dll advapi32.dll ole32.dll)

function(objdump_private file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump -p failed on ${file}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# check_imports(FILE OBJDUMP_TEXT [ALSO_ALLOWED...])
function(check_imports file text)
  set(allowed ${windows_dlls} ${ARGN})
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${text}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: *" "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" lower)
    if(NOT lower IN_LIST allowed)
      message(FATAL_ERROR "${file} imports ${name}, which is not one of Windows' own DLLs")
    endif()
  endforeach()
  message(STATUS "${file} imports: ${lines}")
endfunction()

# Expected export names.
file(STRINGS ${TABLE} table_lines)
set(expected "")
set(assign_symbol "")
foreach(line IN LISTS table_lines)
  if(NOT line MATCHES "^ECC200_EXPORT\\(\"([^\"]+)\", \"([^\"]+)\", \"([^\"]+)\"\\)$")
    message(FATAL_ERROR "unreadable line in ${TABLE}: ${line}")
  endif()
  list(APPEND expected "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
  if(CMAKE_MATCH_1 STREQUAL "CPlomvar::operator=")
    set(assign_symbol "_${CMAKE_MATCH_2}")
  endif()
endforeach()
list(SORT expected)

# The names in the export table ("[Ordinal/Name Pointer] Table" section).
objdump_private(${DLL} dll_text)
string(FIND "${dll_text}" "[Ordinal/Name Pointer] Table" start)
if(start LESS 0)
  message(FATAL_ERROR "${DLL} has no export name table")
endif()
string(SUBSTRING "${dll_text}" ${start} -1 names_text)
string(REGEX REPLACE "\n\n.*" "" names_text "${names_text}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${names_text}")
set(found "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND found "${name}")
endforeach()
ecc200_expect_same_list("${found}" "${expected}" "the names in the export table of ${DLL}")
list(LENGTH found count)
message(STATUS "${count} exports match the names derived from the header")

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
