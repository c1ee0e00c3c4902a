# Compares every dynamic symbol that the library defines (functions, data,
# unique and weak symbols alike), demangled, with the expected list, one
# signature per line.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/expect_same_list.cmake)
execute_process(COMMAND nm -D --defined-only -C ${LIBRARY} OUTPUT_VARIABLE nm_out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${nm_out}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] (.*)$")
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(FILTER found EXCLUDE REGEX "^_(init|fini)$")
file(STRINGS ${EXPECTED} expected)
ecc200_expect_same_list("${found}" "${expected}" "exported functions")
message(STATUS "exports match: ${found}")
