/* What the parts of the C API's check program share: CHECK(condition),
 * which names a failed condition and counts it in `failures`, and the tests
 * of c_files_check.c that main() runs. */
#ifndef ECC200_C_CHECK_H
#define ECC200_C_CHECK_H

#include <ecc200/ecc200_c.h>

#include <stdio.h>

extern int failures;

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "%s:%d: CHECK(%s) failed\n", __FILE__, __LINE__, #condition);                              \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

/* The files of every format and their errors (c_files_check.c). */
void TestFiles(void);
void TestFileErrors(void);
void TestPrinterOptions(void);

#endif
