// ECC200_EXPORT marks a function of the C++ API (<ecc200/ecc200.h>,
// <ecc200/output.h> and the headers beside them): the functions that
// libecc200.so exports. Everything else of the library is hidden. On Windows
// the C++ API is linked statically (the DLLs there are the KZPB7 face's and
// the C API's), so the mark is empty.
#pragma once

#if defined(_WIN32)
#define ECC200_EXPORT
#else
#define ECC200_EXPORT __attribute__((visibility("default")))
#endif
