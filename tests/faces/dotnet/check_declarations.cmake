# The .NET binding declares every function of the C API: the P/Invoke
# declarations of DECLARATIONS (faces/dotnet/NativeMethods.cs) name exactly
# the functions of EXPECTED (tests/faces/c/c_exported_symbols.txt, the list
# libecc200_c.so is held to).
# Usage: cmake -DDECLARATIONS=... -DEXPECTED=... -P check_declarations.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/expect_same_list.cmake)

file(READ ${DECLARATIONS} text)
string(REGEX MATCHALL "static extern [^(;]+ ecc200_[a-z0-9_]+\\(" declarations "${text}")
list(TRANSFORM declarations REPLACE "^.* (ecc200_[a-z0-9_]+)\\($" "\\1")
file(STRINGS ${EXPECTED} expected)
ecc200_expect_same_list("${declarations}" "${expected}" "the C# declarations of ${DECLARATIONS} and the C API's functions")
list(LENGTH declarations count)
message(STATUS "${count} C# declarations match the functions of the C API")
