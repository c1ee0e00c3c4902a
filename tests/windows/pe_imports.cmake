# What check_dll.cmake and check_c_dll.cmake read from a Windows program or
# DLL: objdump -p's text (OBJDUMP: the cross objdump), and whether it
# imports only Windows' own DLLs and the ones named.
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
