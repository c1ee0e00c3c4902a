/* The C API from C: every function, its errors and NULL arguments, and the
 * symbols it draws read back module by module and by libdmtx. Compiled as
 * C99, natively against libecc200_c and, for Windows, against ecc200_c.dll
 * (run under Wine; ECC200_CHECK_WITHOUT_DMTX: no libdmtx there, the rasters
 * are read back module by module only). The files of every format:
 * c_files_check.c. Exits 0 when every check holds, 1 (after naming each
 * failure) otherwise. */
#include "c_check.h"

#ifndef ECC200_CHECK_WITHOUT_DMTX
#include <dmtx.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Has external linkage, so other source files of the program can count in it too. main turns it
   into the exit status, and its address serves the tests as a pointer that is not NULL, to show
   that a failing call overwrites its output. */
int failures = 0;

/* Whether a grey raster of `scale` pixels a module and a quiet zone of
 * `quiet` modules shows exactly the symbol's modules: dark (0) at the centre
 * of each dark module, light (255) elsewhere, and light all round. */
static int DrawsModules(const ecc200_symbol* symbol, const unsigned char* pixels, const ecc200_image* image, int scale,
                        int quiet)
{
    const int rows = ecc200_symbol_rows(symbol), cols = ecc200_symbol_cols(symbol);
    int row, col;
    /* The dimensions come first: once they match, no sample below can fall outside the raster. */
    if (image->width != (cols + 2 * quiet) * scale || image->height != (rows + 2 * quiet) * scale)
        return 0;
    /* Starting at -quiet takes in the quiet zone. ecc200_symbol_dark answers 0 outside the symbol,
       so those positions are expected to be light without a case of their own. */
    for (row = -quiet; row < rows + quiet; ++row)
        for (col = -quiet; col < cols + quiet; ++col) {
            /* One pixel is sampled per module, at its middle: with scale 4 and a quiet zone of 2,
               row 0 is read at (0 + 2) * 4 + 2 = 10. */
            const size_t y = (size_t)((row + quiet) * scale + scale / 2);
            const size_t x = (size_t)((col + quiet) * scale + scale / 2);
            const int dark = ecc200_symbol_dark(symbol, row, col);
            /* Rows are stepped by the stride and columns by one byte, so this works for grey
               rasters only. */
            if (pixels[y * image->stride + x] != (dark ? 0 : 255))
                return 0;
        }
    return 1;
}

#ifdef ECC200_CHECK_WITHOUT_DMTX
/* The callers stay the same in both builds: here the macro is an empty statement and its arguments
   are not evaluated. */
#define CHECK_READS(pixels, image, text) ((void)0)
#else
/* The message libdmtx reads from a grey raster, into out (NUL-terminated);
 * its length, or -1 when it finds none. */
static int ReadWithDmtx(unsigned char* pixels, int width, int height, char* out, size_t capacity)
{
    /* Stays -1 unless every step below succeeds, so no image, no decoder, no region and no message
       all give the same answer. */
    int length = -1;
    DmtxImage* image = dmtxImageCreate(pixels, width, height, DmtxPack8bppK);
    DmtxDecode* decode = image ? dmtxDecodeCreate(image, 1) : NULL;
    if (decode) {
        /* The search for a region gives up after 5000 milliseconds, so a raster that cannot be
           read does not hang the run. */
        DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), 5000);
        DmtxRegion* region = dmtxRegionFindNext(decode, &timeout);
        if (region) {
            DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
            /* Strictly less, to leave room for the terminating NUL. A message that does not fit
               counts as not read. */
            if (message && (size_t)message->outputIdx < capacity) {
                length = message->outputIdx;
                memcpy(out, message->output, (size_t)length);
                out[length] = '\0';
            }
            /* Released in the reverse order of creation, as the decoder refers to the image. The
               pixels themselves remain the caller's, who frees them later. */
            if (message)
                dmtxMessageDestroy(&message);
            dmtxRegionDestroy(&region);
        }
        dmtxDecodeDestroy(&decode);
    }
    if (image)
        dmtxImageDestroy(&image);
    return length;
}

/* libdmtx reads exactly `text` from the raster. */
#define CHECK_READS(pixels, image, text)                                                                               \
    do {                                                                                                               \
        char decoded_[256];                                                                                            \
        CHECK(ReadWithDmtx(pixels, (image).width, (image).height, decoded_, sizeof decoded_) == (int)strlen(text));    \
        CHECK(strcmp(decoded_, text) == 0);                                                                            \
    } while (0)
#endif

static void TestVersion(void)
{
    char expected[32];
    /* Built from the three numbers, so the version string in the header, the one the library
       returns and the parts must all agree. */
    snprintf(expected, sizeof expected, "%d.%d.%d", ECC200_VERSION_MAJOR, ECC200_VERSION_MINOR, ECC200_VERSION_PATCH);
    CHECK(strcmp(ecc200_version(), ECC200_VERSION_STRING) == 0);
    CHECK(strcmp(ecc200_version(), expected) == 0);
    CHECK(ecc200_version_number() == ECC200_VERSION);
}

static void TestSymbol(void)
{
    const char* text = "Datamatrix";
    ecc200_options options;
    ecc200_symbol* symbol = NULL;
    ecc200_error error;
    ecc200_segment segment;
    size_t count = 0;
    int dark = 0, row, col;
    const unsigned char* modules;
    const unsigned char* codewords;
    /* All zero means the defaults: the call with NULL options further down gives the same 14 rows. */
    memset(&options, 0, sizeof options);
    CHECK(ecc200_encode((const unsigned char*)text, strlen(text), &options, &symbol, &error) == ECC200_OK);
    /* Success must also write the error, as ECC200_OK with an empty message, since the variable
       was never initialized. */
    CHECK(error.status == ECC200_OK && error.message[0] == '\0');
    CHECK(symbol != NULL);
    CHECK(ecc200_symbol_rows(symbol) == 14 && ecc200_symbol_cols(symbol) == 14);
    modules = ecc200_symbol_modules(symbol);
    CHECK(modules != NULL);
    for (row = 0; row < 14; ++row)
        for (col = 0; col < 14; ++col) {
            /* The array holds one byte a module, row after row, with the same value as
               ecc200_symbol_dark. As that value is 0 or 1, the sum counts the dark modules. */
            CHECK(modules[row * 14 + col] == ecc200_symbol_dark(symbol, row, col));
            dark += modules[row * 14 + col];
        }
    /* The finder: the left column and bottom row dark, the top row alternating. */
    for (row = 0; row < 14; ++row)
        CHECK(ecc200_symbol_dark(symbol, row, 0) == 1 && ecc200_symbol_dark(symbol, 13, row) == 1);
    CHECK(ecc200_symbol_dark(symbol, 0, 1) == 0 && ecc200_symbol_dark(symbol, 0, 2) == 1);
    /* 196 is 14 * 14, so the symbol is neither blank nor solid. */
    CHECK(dark > 0 && dark < 196);
    /* Positions outside the symbol read as light and are no error. DrawsModules relies on this for
       the quiet zone. */
    CHECK(ecc200_symbol_dark(symbol, -1, 0) == 0 && ecc200_symbol_dark(symbol, 0, 14) == 0);
    codewords = ecc200_symbol_codewords(symbol, &count);
    /* 18 codewords are the 8 for data and the 10 check words of a 14 x 14 symbol. */
    CHECK(codewords != NULL && count == 18);
    CHECK(ecc200_symbol_data_codewords(symbol) == 8); /* the optimal encoder, the default: 14 x 14 */
    /* The used count leaves out the padding, so it may be below the capacity of 8 but not above
       it. */
    CHECK(ecc200_symbol_used_data_codewords(symbol) > 0 && ecc200_symbol_used_data_codewords(symbol) <= 8);
    CHECK(ecc200_symbol_blocks(symbol) == 1);
    CHECK(ecc200_symbol_segment_count(symbol) >= 1);
    CHECK(ecc200_symbol_segment(symbol, 0, &segment) == ECC200_OK);
    CHECK(segment.input_begin == 0 && segment.codeword_begin == 0);
    /* An index equal to the count is one past the last segment. */
    CHECK(ecc200_symbol_segment(symbol, ecc200_symbol_segment_count(symbol), &segment) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_symbol_segment(symbol, 0, NULL) == ECC200_INVALID_ARGUMENT);
    /* The caller owns the symbol and frees it before the variable is used for the next one. */
    ecc200_symbol_free(symbol);

    /* NULL options are the defaults; NULL error is allowed. */
    CHECK(ecc200_encode((const unsigned char*)text, strlen(text), NULL, &symbol, NULL) == ECC200_OK);
    CHECK(ecc200_symbol_rows(symbol) == 14);
    ecc200_symbol_free(symbol);
    /* Empty data make the smallest symbol. */
    CHECK(ecc200_encode(NULL, 0, NULL, &symbol, NULL) == ECC200_OK);
    CHECK(ecc200_symbol_rows(symbol) == 10);
    ecc200_symbol_free(symbol);
}

static void TestNullSymbol(void)
{
    /* Starts at 7 so that the 0 written for a NULL symbol can be seen. */
    size_t count = 7;
    ecc200_segment segment;
    CHECK(ecc200_symbol_rows(NULL) == 0 && ecc200_symbol_cols(NULL) == 0);
    CHECK(ecc200_symbol_modules(NULL) == NULL && ecc200_symbol_dark(NULL, 0, 0) == 0);
    CHECK(ecc200_symbol_codewords(NULL, &count) == NULL && count == 0);
    CHECK(ecc200_symbol_data_codewords(NULL) == 0 && ecc200_symbol_used_data_codewords(NULL) == 0);
    CHECK(ecc200_symbol_blocks(NULL) == 0 && ecc200_symbol_segment_count(NULL) == 0);
    CHECK(ecc200_symbol_segment(NULL, 0, &segment) == ECC200_INVALID_ARGUMENT);
    /* Both release functions take NULL and do nothing, as free does. */
    ecc200_symbol_free(NULL);
    ecc200_free(NULL);
}

/* One refused call: the first `length` bytes of a shared buffer, the options to pass and the
   status that must come back. */
struct ErrorCase {
    const char* name;
    size_t length;
    ecc200_options options;
    ecc200_status expected;
};

static void TestErrors(void)
{
    /* Longer than the 4096 bytes of the longest case, so no length reads past the end. */
    static unsigned char data[5000];
    ecc200_symbol* symbol = (ecc200_symbol*)&failures; /* overwritten with NULL on failure */
    ecc200_error error;
    size_t i;
    struct ErrorCase cases[7];
    /* With everything zero, each case below departs from the defaults in one respect, and the
       status can only come from that. */
    memset(cases, 0, sizeof cases);
    memset(data, 'A', sizeof data);
    cases[0].name = "input too long";
    /* One byte more than the input limit. The next case, at 4095, passes that limit and is refused
       for capacity instead: even at three capitals in two codewords it needs 2730, against 1558 in
       the largest symbol. */
    cases[0].length = 4096;
    cases[0].expected = ECC200_INPUT_TOO_LONG;
    cases[1].name = "data too long";
    cases[1].length = 4095;
    cases[1].expected = ECC200_DATA_TOO_LONG;
    cases[2].name = "shape out of range";
    cases[2].length = 3;
    cases[2].options.shape = 9;
    cases[2].expected = ECC200_INVALID_OPTION;
    cases[3].name = "switch out of range";
    cases[3].length = 3;
    cases[3].options.gs1 = 3;
    cases[3].expected = ECC200_INVALID_OPTION;
    cases[4].name = "reserved not zero";
    cases[4].length = 3;
    cases[4].options.reserved[3] = 1;
    cases[4].expected = ECC200_INVALID_OPTION;
    cases[5].name = "encodation out of range";
    cases[5].length = 3;
    cases[5].options.encodation = -1;
    cases[5].expected = ECC200_INVALID_OPTION;
    cases[6].name = "order out of range";
    cases[6].length = 3;
    cases[6].options.dm144_order = 2;
    cases[6].expected = ECC200_INVALID_OPTION;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        /* Set again in each round, because the call before left NULL there and a call that did not
           write it would go unnoticed. */
        symbol = (ecc200_symbol*)&failures;
        /* Leaves no NUL anywhere in the message, so the length check below passes only if the
           library wrote and ended the text itself. */
        memset(&error, 'x', sizeof error);
        /* Written out instead of using CHECK, so that the failing case is named along with the
           status and message it got. */
        if (ecc200_encode(data, cases[i].length, &cases[i].options, &symbol, &error) != cases[i].expected) {
            fprintf(stderr, "case %s: status %d (%s)\n", cases[i].name, (int)error.status, error.message);
            ++failures;
        }
        CHECK(symbol == NULL);
        CHECK(error.status == cases[i].expected);
        CHECK(strlen(error.message) > 0 && strlen(error.message) < ECC200_MESSAGE_SIZE);
    }
    /* With no place for the symbol the call must still fill in the error. */
    CHECK(ecc200_encode(data, 3, NULL, NULL, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(error.status == ECC200_INVALID_ARGUMENT && strlen(error.message) > 0);
    /* NULL data are refused when the length is not 0. With length 0 they are the empty message, as
       in TestSymbol. */
    CHECK(ecc200_encode(NULL, 3, NULL, &symbol, &error) == ECC200_INVALID_ARGUMENT && symbol == NULL);
}

static void TestOptions(void)
{
    const char* text = "ABC123";
    ecc200_options options;
    ecc200_symbol* iso = NULL;
    ecc200_symbol* industry = NULL;
    ecc200_error error;
    /* 3116 digits make 1558 pairs, one codeword each, which fills the largest symbol exactly and
       leaves no padding. */
    static unsigned char digits[3116];
    memset(&options, 0, sizeof options);
    /* Explicit switches at the defaults are the defaults. */
    options.gs1_validation = ECC200_ON;
    options.macros = ECC200_ON;
    options.gs1 = ECC200_OFF;
    CHECK(ecc200_encode((const unsigned char*)text, strlen(text), &options, &iso, &error) == ECC200_OK);
    /* "ABC123" takes five codewords in ASCII, three letters, the pair 12 and the single 3, and
       that is the capacity of 12 x 12. */
    CHECK(ecc200_symbol_rows(iso) == 12);
    ecc200_symbol_free(iso);
    /* The 144 x 144 order: the same data codewords, other check-word order. */
    memset(digits, '7', sizeof digits);
    memset(&options, 0, sizeof options);
    CHECK(ecc200_encode(digits, sizeof digits, &options, &iso, &error) == ECC200_OK);
    options.dm144_order = ECC200_DM144_INDUSTRY;
    CHECK(ecc200_encode(digits, sizeof digits, &options, &industry, &error) == ECC200_OK);
    CHECK(ecc200_symbol_rows(iso) == 144 && ecc200_symbol_rows(industry) == 144);
    /* Only the first 1558 codewords are compared, since the check words after them are where the
       two orders part. The count may be NULL when the caller does not want it. */
    CHECK(memcmp(ecc200_symbol_codewords(iso, NULL), ecc200_symbol_codewords(industry, NULL), 1558) == 0);
    CHECK(memcmp(ecc200_symbol_modules(iso), ecc200_symbol_modules(industry), 144 * 144) != 0);
    ecc200_symbol_free(iso);
    ecc200_symbol_free(industry);
    /* A rectangle (or, in a build without them, the reason), read back by libdmtx. */
    memset(&options, 0, sizeof options);
    options.shape = ECC200_SHAPE_RECTANGLE;
    iso = NULL;
    /* The build is probed by calling it: either the rectangle is made and checked, or the refusal
       must leave NULL and give a reason. */
    if (ecc200_encode((const unsigned char*)text, strlen(text), &options, &iso, &error) == ECC200_OK) {
        ecc200_render_options render;
        ecc200_image image;
        unsigned char* pixels = NULL;
        memset(&render, 0, sizeof render);
        render.scale = 4;
        CHECK(ecc200_symbol_rows(iso) < ecc200_symbol_cols(iso));
        CHECK(ecc200_render_raster_alloc(iso, &render, &pixels, &image, &error) == ECC200_OK);
        /* The quiet zone was left at 0 in the options, which stands for the default of two
           modules. */
        CHECK(DrawsModules(iso, pixels, &image, 4, 2));
        CHECK_READS(pixels, image, text);
        /* Buffers from the _alloc functions go back through ecc200_free, not free, as the library
           may use another C runtime with its own heap. */
        ecc200_free(pixels);
        ecc200_symbol_free(iso);
    } else {
        CHECK(iso == NULL && strlen(error.message) > 0);
    }
    /* GS1 data start with FNC1 and a wrong check digit is ECC200_INVALID_GS1 (or, in a build
     * without GS1, both are ECC200_INVALID_OPTION with the reason). */
    memset(&options, 0, sizeof options);
    options.gs1 = ECC200_ON;
    iso = NULL;
    /* Four characters of identifier and 14 digits make 18. The digits before the last, weighted 3
       and 1 in turn, add up to 78, so the check digit is 80 - 78 = 2; the second call ends in 3
       and must be refused. */
    if (ecc200_encode((const unsigned char*)"[01]09506000134352", 18, &options, &iso, &error) == ECC200_OK) {
        CHECK(ecc200_symbol_codewords(iso, NULL)[0] == 232);
        ecc200_symbol_free(iso);
        CHECK(ecc200_encode((const unsigned char*)"[01]09506000134353", 18, &options, &iso, &error) ==
              ECC200_INVALID_GS1);
        CHECK(iso == NULL && strstr(error.message, "check digit") != NULL);
    } else {
        CHECK(error.status == ECC200_INVALID_OPTION && iso == NULL && strlen(error.message) > 0);
    }
    /* An exact size the table does not have is refused with its reason. */
    memset(&options, 0, sizeof options);
    options.rows = 13;
    options.cols = 13;
    iso = (ecc200_symbol*)&failures;
    /* Any status but ECC200_OK will do here; what counts is that the symbol is set to NULL and a
       message is given. */
    CHECK(ecc200_encode((const unsigned char*)text, strlen(text), &options, &iso, &error) != ECC200_OK);
    CHECK(iso == NULL && strlen(error.message) > 0);
}

static void TestRaster(void)
{
    /* Mixed-case letters, the empty message, digits alone and text with punctuation, so several
       contents and symbol sizes are drawn. */
    const char* inputs[] = {"Datamatrix", "", "0123456789012345", "Hello, world! Label 42"};
    ecc200_render_options render;
    ecc200_symbol* symbol = NULL;
    ecc200_image image;
    ecc200_error error;
    unsigned char* pixels = NULL;
    size_t i;
    for (i = 0; i < sizeof inputs / sizeof inputs[0]; ++i) {
        CHECK(ecc200_encode((const unsigned char*)inputs[i], strlen(inputs[i]), NULL, &symbol, &error) == ECC200_OK);
        memset(&render, 0, sizeof render);
        render.scale = 4;
        /* The size first (a query), then into the caller's buffer. */
        CHECK(ecc200_render_raster(symbol, &render, NULL, 0, &image, &error) == ECC200_BUFFER_TOO_SMALL);
        /* The 4 is the default quiet zone, two modules on either side: a symbol of 14 columns
           gives (14 + 4) * 4 = 72 pixels. */
        CHECK(image.width == (ecc200_symbol_cols(symbol) + 4) * 4);
        CHECK(image.height == (ecc200_symbol_rows(symbol) + 4) * 4);
        /* Grey takes one byte a pixel and rows follow each other without a gap. */
        CHECK(image.stride == (size_t)image.width && image.size == image.stride * (size_t)image.height);
        pixels = (unsigned char*)malloc(image.size);
        CHECK(ecc200_render_raster(symbol, &render, pixels, image.size, &image, &error) == ECC200_OK);
        /* The quiet zone is light; module (0, 0) is dark. */
        CHECK(pixels[0] == 255 && pixels[8 * image.stride + 8] == 0);
        CHECK(DrawsModules(symbol, pixels, &image, 4, 2));
        CHECK_READS(pixels, image, inputs[i]);
        free(pixels);
        /* A library buffer in RGBA with colours. */
        render.format = ECC200_PIXELS_RGBA;
        /* Colours are written as 0xRRGGBBAA, whatever the byte order of the machine: the raster
           must hold 10, 20, 30, FF in that order. */
        render.dark = 0x102030FF;
        render.light = 0xFFFFFF00;
        /* Needs a value of its own, because 0 already means the default quiet zone. */
        render.quiet_zone = ECC200_NO_QUIET_ZONE;
        CHECK(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_OK);
        CHECK(image.width == ecc200_symbol_cols(symbol) * 4 && image.stride == (size_t)image.width * 4);
        /* Without a quiet zone the first pixel belongs to module (0, 0), which is dark in every
           symbol, so it shows the dark colour. */
        CHECK(pixels[0] == 0x10 && pixels[1] == 0x20 && pixels[2] == 0x30 && pixels[3] == 0xFF);
        ecc200_free(pixels);
        ecc200_symbol_free(symbol);
    }
}

static void TestSvg(void)
{
    ecc200_symbol* symbol = NULL;
    ecc200_render_options render;
    ecc200_error error;
    size_t length = 0, second = 0;
    char* svg = NULL;
    char* buffer;
    memset(&render, 0, sizeof render);
    CHECK(ecc200_encode((const unsigned char*)"Datamatrix", 10, NULL, &symbol, &error) == ECC200_OK);
    /* The same two steps as for a raster: a NULL buffer gives the length and
       ECC200_BUFFER_TOO_SMALL. */
    CHECK(ecc200_render_svg(symbol, &render, NULL, 0, &length, &error) == ECC200_BUFFER_TOO_SMALL);
    CHECK(length > 0);
    /* The reported length leaves out the terminating NUL, so the buffer needs one byte more. A
       capacity of exactly `length` must still be refused. */
    buffer = (char*)malloc(length + 1);
    CHECK(ecc200_render_svg(symbol, &render, buffer, length, &second, &error) == ECC200_BUFFER_TOO_SMALL);
    CHECK(ecc200_render_svg(symbol, &render, buffer, length + 1, &second, &error) == ECC200_OK);
    CHECK(second == length && strlen(buffer) == length);
    /* The drawing is measured in modules: 14 and a quiet zone of 2 on both sides make 18. */
    CHECK(strstr(buffer, "<svg") != NULL && strstr(buffer, "viewBox=\"0 0 18 18\"") != NULL);
    CHECK(strstr(buffer, "crispEdges") != NULL);
    CHECK(ecc200_render_svg_alloc(symbol, &render, &svg, &second, &error) == ECC200_OK);
    /* Both ways of getting the text must give the same document. */
    CHECK(svg != NULL && second == length && strcmp(svg, buffer) == 0);
    ecc200_free(svg);
    free(buffer);
    ecc200_symbol_free(symbol);
}

static void TestRenderErrors(void)
{
    ecc200_symbol* symbol = NULL;
    ecc200_render_options render;
    ecc200_image image;
    ecc200_error error;
    /* These start out not NULL, so the checks for NULL below show that the failing calls cleared
       them. */
    unsigned char* pixels = (unsigned char*)&failures;
    char* svg = (char*)&failures;
    size_t length = 0;
    CHECK(ecc200_encode((const unsigned char*)"A", 1, NULL, &symbol, &error) == ECC200_OK);
    memset(&render, 0, sizeof render);
    /* The options are still valid here, so each of these calls has a missing argument as its only
       fault. */
    CHECK(ecc200_render_raster(NULL, &render, NULL, 0, &image, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_render_raster(symbol, &render, NULL, 0, NULL, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_render_raster_alloc(symbol, &render, NULL, &image, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_render_svg(symbol, &render, NULL, 0, NULL, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_render_svg_alloc(NULL, &render, &svg, &length, &error) == ECC200_INVALID_ARGUMENT && svg == NULL);
    render.scale = ECC200_MAX_SCALE + 1;
    CHECK(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_INVALID_OPTION);
    CHECK(pixels == NULL && strlen(error.message) > 0);
    render.scale = -1;
    CHECK(ecc200_render_svg_alloc(symbol, &render, &svg, &length, &error) == ECC200_INVALID_OPTION);
    /* Each field is put back to a valid value before the next one is spoiled; otherwise the
       earlier fault could give the expected status on its own. */
    render.scale = 1;
    render.quiet_zone = -2;
    /* Options are judged before the buffer: this would be a size query, but it must answer
       ECC200_INVALID_OPTION and not ECC200_BUFFER_TOO_SMALL. */
    CHECK(ecc200_render_raster(symbol, &render, NULL, 0, &image, &error) == ECC200_INVALID_OPTION);
    render.quiet_zone = 0;
    render.format = 5;
    CHECK(ecc200_render_raster(symbol, &render, NULL, 0, &image, &error) == ECC200_INVALID_OPTION);
    render.format = ECC200_PIXELS_GREY;
    render.reserved[0] = 1;
    CHECK(ecc200_render_svg(symbol, &render, NULL, 0, &length, &error) == ECC200_INVALID_OPTION);
    /* The largest layout passes 2 GiB (and a 32-bit size_t) and is refused
     * before any allocation. */
    memset(&render, 0, sizeof render);
    render.scale = ECC200_MAX_SCALE;
    render.quiet_zone = ECC200_MAX_QUIET_ZONE;
    render.format = ECC200_PIXELS_RGBA;
    CHECK(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_INVALID_OPTION);
    ecc200_symbol_free(symbol);
    /* Under 2 GiB but wider than any raster: 8 x 120 at 834 pixels a module is
     * 100080 pixels wide, and is refused before any allocation. */
    {
        ecc200_options wide;
        memset(&wide, 0, sizeof wide);
        /* 8 x 120 is one of the extended rectangles, which have to be switched on before they can
           be asked for by size. */
        wide.dmre = ECC200_ON;
        wide.rows = 8;
        wide.cols = 120;
        CHECK(ecc200_encode((const unsigned char*)"A", 1, &wide, &symbol, &error) == ECC200_OK);
        memset(&render, 0, sizeof render);
        /* 120 * 834 = 100080 pixels wide and 8 * 834 = 6672 high make 667,733,760 grey bytes, well
           below 2 GiB, so only the limit on a side can refuse it. */
        render.scale = 834;
        render.quiet_zone = ECC200_NO_QUIET_ZONE;
        pixels = (unsigned char*)&failures;
        CHECK(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_INVALID_OPTION);
        /* The text is checked as well, because the status alone would not tell this limit from the
           one on total size. */
        CHECK(pixels == NULL && strstr(error.message, "pixels a side") != NULL);
        ecc200_symbol_free(symbol);
    }
}

/* Every test runs even after failures in earlier ones, so one run reports them all. */
int main(void)
{
    TestVersion();
    TestSymbol();
    TestNullSymbol();
    TestErrors();
    TestOptions();
    TestRaster();
    TestSvg();
    TestRenderErrors();
    TestFiles();
    TestFileErrors();
    TestPrinterOptions();
    /* The status is a fixed 1 and not the count: POSIX systems keep only the low eight bits, so
       256 failures would otherwise pass for success. */
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    puts("every check of the C API passed");
    return 0;
}
