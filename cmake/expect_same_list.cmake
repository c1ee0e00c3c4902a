# ecc200_expect_same_list(FOUND EXPECTED WHAT): fails the script, listing both
# sides one per line, unless the two lists hold the same items (order aside).
function(ecc200_expect_same_list found expected what)
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " f "${found}")
    string(REPLACE ";" "\n  " e "${expected}")
    message(FATAL_ERROR "${what} differ.\nfound:\n  ${f}\nexpected:\n  ${e}")
  endif()
endfunction()
