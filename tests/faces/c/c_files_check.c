/* The C API's files from C: every format through ecc200_write and its
 * _alloc and _pages forms, PBM pixel for pixel the raster, txt the modules,
 * the other formats as their kind begins, pages, the format names, and
 * what is refused. Part of the check program of c_api_check.c. */
#include "c_check.h"

#include <stdlib.h>
#include <string.h>

/* Whether `length` bytes at `bytes` hold the text `part`. */
static int Holds(const unsigned char* bytes, size_t length, const char* part)
{
    const size_t n = strlen(part);
    size_t at;
    for (at = 0; at + n <= length; ++at)
        if (memcmp(bytes + at, part, n) == 0)
            return 1;
    return 0;
}

/* The files of every format: PBM pixel for pixel the raster, txt the
 * modules, each other format as its kind begins, PDF pages, the names. */
void TestFiles(void)
{
    static const struct {
        int format;
        const char* start;
    } starts[] = {{ECC200_FORMAT_PNG, "\x89PNG\r\n\x1a\n"},
                  {ECC200_FORMAT_SVG, "<?xml"},
                  {ECC200_FORMAT_EPS, "%!PS-Adobe-3.0 EPSF-3.0\n"},
                  {ECC200_FORMAT_PS, "%!PS-Adobe-3.0\n"},
                  {ECC200_FORMAT_PDF, "%PDF-1.4\n"},
                  {ECC200_FORMAT_TERMINAL, "    "}};
    ecc200_symbol* symbol = NULL;
    ecc200_symbol* pages[2];
    ecc200_output_options options;
    ecc200_render_options render;
    ecc200_image image;
    ecc200_error error;
    unsigned char* file = NULL;
    unsigned char* pixels = NULL;
    size_t length = 0, second = 0, header, row, i;
    char text[32];
    int x, y, same = 1;
    CHECK(ecc200_encode((const unsigned char*)"Datamatrix", 10, NULL, &symbol, &error) == ECC200_OK);
    /* PBM: the size (a query), then into the caller's buffer; its bits are the raster's pixels. */
    memset(&options, 0, sizeof options);
    options.scale = 3;
    CHECK(ecc200_write(symbol, ECC200_FORMAT_PBM, &options, NULL, 0, &length, &error) == ECC200_BUFFER_TOO_SMALL);
    file = (unsigned char*)malloc(length);
    CHECK(ecc200_write(symbol, ECC200_FORMAT_PBM, &options, file, length, &second, &error) == ECC200_OK);
    CHECK(second == length && error.status == ECC200_OK);
    memset(&render, 0, sizeof render);
    render.scale = 3;
    CHECK(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_OK);
    sprintf(text, "P4\n%d %d\n", image.width, image.height);
    header = strlen(text);
    row = (size_t)(image.width + 7) / 8;
    CHECK(length == header + row * (size_t)image.height && memcmp(file, text, header) == 0);
    for (y = 0; y < image.height && length == header + row * (size_t)image.height; ++y)
        for (x = 0; x < image.width; ++x)
            if (((file[header + (size_t)y * row + (size_t)x / 8] >> (7 - x % 8)) & 1) !=
                (pixels[(size_t)y * image.stride + (size_t)x] == 0))
                same = 0;
    CHECK(same);
    free(file);
    ecc200_free(pixels);
    /* txt: a line of '0'/'1' a row of modules. */
    CHECK(ecc200_write_alloc(symbol, ECC200_FORMAT_TXT, NULL, &file, &length, &error) == ECC200_OK);
    CHECK(length == (size_t)(ecc200_symbol_rows(symbol) * (ecc200_symbol_cols(symbol) + 1)));
    for (y = 0; y < ecc200_symbol_rows(symbol) && length == (size_t)(ecc200_symbol_rows(symbol) * 17); ++y)
        for (x = 0; x < ecc200_symbol_cols(symbol); ++x)
            if (file[y * 17 + x] != (ecc200_symbol_dark(symbol, y, x) ? '1' : '0'))
                same = 0;
    CHECK(same);
    ecc200_free(file);
    /* The other formats, in millimetres, turned (PNG also where its rows are compressed by
     * the deflate compiled in, as for Windows). */
    memset(&options, 0, sizeof options);
    options.rotation = ECC200_ROTATE_90;
    options.margin_x = ECC200_NO_MARGIN;
    for (i = 0; i < sizeof starts / sizeof starts[0]; ++i) {
        const ecc200_status status = ecc200_write_alloc(symbol, starts[i].format, &options, &file, &length, &error);
        CHECK(status == ECC200_OK && length >= strlen(starts[i].start));
        CHECK(status == ECC200_OK && memcmp(file, starts[i].start, strlen(starts[i].start)) == 0);
        ecc200_free(file);
    }
    /* Two pages in one PDF, each the symbol's size in whole dots: 14 modules of 12 dots and
     * margins of 59 at 300 dpi, 286 dots. */
    pages[0] = pages[1] = symbol;
    CHECK(ecc200_write_pages_alloc(pages, 2, ECC200_FORMAT_PDF, NULL, &file, &length, &error) == ECC200_OK);
    CHECK(Holds(file, length, "/Count 2") && Holds(file, length, "/MediaBox [0 0 68.640000 68.640000]"));
    ecc200_free(file);
    ecc200_symbol_free(symbol);
    /* The names and extensions of the formats, and the formats of names and paths. */
    CHECK(strcmp(ecc200_format_name(ECC200_FORMAT_PS), "ps") == 0 && ecc200_format_name(12) == NULL);
    CHECK(strcmp(ecc200_format_extension(ECC200_FORMAT_PNG), ".png") == 0);
    CHECK(strcmp(ecc200_format_extension(ECC200_FORMAT_TERMINAL), "") == 0 && ecc200_format_extension(-1) == NULL);
    CHECK(ecc200_format_from_name("PDF") == ECC200_FORMAT_PDF && ecc200_format_from_name("jpg") == -1);
    CHECK(ecc200_format_from_path("out/label.Svg") == ECC200_FORMAT_SVG && ecc200_format_from_path("label") == -1);
    CHECK(ecc200_format_from_name(NULL) == -1 && ecc200_format_from_path(NULL) == -1);
}

void TestFileErrors(void)
{
    static const struct {
        int format;
        ecc200_output_options options;
        const char* message;
    } cases[] = {
        {12, {.scale = 0}, "format is none of ECC200_FORMAT_*"},
        {-1, {.scale = 0}, "format is none of ECC200_FORMAT_*"},
        {ECC200_FORMAT_SVG, {.reserved = {0, 1}}, "reserved[1]: must be zero, not 1"},
        {ECC200_FORMAT_PNG, {.pixel_rule = 2}, "pixel_rule: 2 is none of ECC200_PIXEL_RULE_*"},
        {ECC200_FORMAT_PNG, {.cmyk = 4}, "cmyk: 4 is none of 0 .. 3 (ECC200_CMYK_*)"},
        {ECC200_FORMAT_PNG, {.ink_spread = 0.5f}, "the ink spread must be a fraction of a module from 0 to under 0.5"},
        {ECC200_FORMAT_PNG,
         {.dot_diameter = 2},
         "the dot diameter must be a fraction of a module over 0 and at most 1"},
        {ECC200_FORMAT_PNG, {.cmyk = ECC200_CMYK_FOREGROUND}, "png has no CMYK colours"},
        {ECC200_FORMAT_PDF, {.foreground_cmyk = 0x65, .cmyk = ECC200_CMYK_FOREGROUND}, "a CMYK ink must be 0 to 100"},
        {ECC200_FORMAT_ZPL, {.foreground = 0x1A237EFF}, "zpl draws black on white only"},
        {ECC200_FORMAT_BMP, {.background = 0xFFFFFF00}, "BMP has no transparency"},
        {ECC200_FORMAT_SVG, {.margin_y = -2}, "margin_y: -2 is not a finite number of 0 or more"},
        {ECC200_FORMAT_SVG, {.rotation = 4}, "rotation: 4 is none of ECC200_ROTATE_*"},
        {ECC200_FORMAT_PNG, {.png_depth = 2}, "png_depth: 2 is none of 0, 1, 8"},
        {ECC200_FORMAT_PBM, {.plain_pbm = 3}, "plain_pbm: 3 is none of ECC200_DEFAULT, ECC200_ON, ECC200_OFF"},
        {ECC200_FORMAT_PBM, {.foreground = 0x0000FFFF}, "pbm draws black on white only"},
        {ECC200_FORMAT_PBM, {.dpi = 10}, "a module would be 0.3937 pixels at 10 dpi"},
        {ECC200_FORMAT_SVG, {.quiet_zone = -3}, "quiet_zone: -3 is out of range (0 to 10000)"},
        {ECC200_FORMAT_PDF, {.scale = -1}, "scale: -1 is out of range (0 to 10000)"},
        {ECC200_FORMAT_PNG, {.scale = ECC200_MAX_SCALE + 1}, "scale: 10001 is out of range (0 to 10000)"},
    };
    ecc200_symbol* symbol = NULL;
    ecc200_symbol* pages[2];
    ecc200_error error;
    unsigned char* file = (unsigned char*)&failures;
    size_t length = 0, i;
    CHECK(ecc200_encode((const unsigned char*)"A", 1, NULL, &symbol, &error) == ECC200_OK);
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        file = (unsigned char*)&failures;
        CHECK(ecc200_write_alloc(symbol, cases[i].format, &cases[i].options, &file, &length, &error) ==
              ECC200_INVALID_OPTION);
        CHECK(file == NULL && error.status == ECC200_INVALID_OPTION && strstr(error.message, cases[i].message) != NULL);
    }
    CHECK(ecc200_write(NULL, ECC200_FORMAT_TXT, NULL, NULL, 0, &length, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_write(symbol, ECC200_FORMAT_TXT, NULL, NULL, 0, NULL, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_write_alloc(symbol, ECC200_FORMAT_TXT, NULL, NULL, &length, &error) == ECC200_INVALID_ARGUMENT);
    pages[0] = symbol;
    pages[1] = NULL;
    CHECK(ecc200_write_pages(pages, 2, ECC200_FORMAT_PDF, NULL, NULL, 0, &length, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_write_pages(pages, 0, ECC200_FORMAT_PDF, NULL, NULL, 0, &length, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_write_pages(NULL, 1, ECC200_FORMAT_PDF, NULL, NULL, 0, &length, &error) == ECC200_INVALID_ARGUMENT);
    pages[1] = symbol;
    CHECK(ecc200_write_pages_alloc(pages, 2, ECC200_FORMAT_SVG, NULL, &file, &length, &error) == ECC200_INVALID_OPTION);
    CHECK(file == NULL && strstr(error.message, "holds one symbol") != NULL);
    ecc200_symbol_free(symbol);
}

/* The printer's options: units and colours through the library's parsers,
 * the pixel rule, CMYK in a PDF, and the new formats as they begin. */
void TestPrinterOptions(void)
{
    static const struct {
        int format;
        const char* start;
    } starts[] = {{ECC200_FORMAT_ZPL, "^XA\n^PW"},
                  {ECC200_FORMAT_BMP, "BM"},
                  {ECC200_FORMAT_TIFF, "II*"},
                  {ECC200_FORMAT_GIF, "GIF8"}};
    ecc200_output_options options;
    ecc200_symbol* symbol = NULL;
    ecc200_error error;
    unsigned char* file = NULL;
    size_t length = 0, i;
    float value = 0;
    memset(&options, 0, sizeof options);
    CHECK(ecc200_parse_length("13mil", &value, &error) == ECC200_OK && value > 0.3301f && value < 0.3303f);
    CHECK(ecc200_parse_resolution("12dpmm", &value, &error) == ECC200_OK && value > 304.79f && value < 304.81f);
    CHECK(ecc200_parse_resolution("12dpcm", &value, &error) == ECC200_INVALID_OPTION && value > 304.79f &&
          strstr(error.message, "'12dpcm' is not a resolution") != NULL);
    CHECK(ecc200_parse_colour("0,0,0,100", 0, &options, &error) == ECC200_OK && options.foreground_cmyk == 100 &&
          options.cmyk == ECC200_CMYK_FOREGROUND);
    CHECK(ecc200_parse_colour("12.5,0,0,0", 1, &options, &error) == ECC200_INVALID_OPTION && options.cmyk == 1);
    CHECK(ecc200_parse_colour("ffffc0", 1, &options, &error) == ECC200_OK && options.background == 0xFFFFC0FF);
    CHECK(ecc200_parse_colour("red", 1, &options, &error) == ECC200_INVALID_OPTION && options.background == 0xFFFFC0FF);
    CHECK(ecc200_parse_colour(NULL, 0, &options, &error) == ECC200_INVALID_ARGUMENT);
    CHECK(ecc200_encode((const unsigned char*)"Datamatrix", 10, NULL, &symbol, &error) == ECC200_OK);
    /* (EPS: the PDF's page content is compressed.) */
    CHECK(ecc200_write_alloc(symbol, ECC200_FORMAT_EPS, &options, &file, &length, &error) == ECC200_OK);
    CHECK(Holds(file, length, "0 0 0 1 setcmykcolor"));
    ecc200_free(file);
    /* Under the KZPB7 rule the page keeps its millimetres: 14 modules of 1 mm and margins of 5. */
    memset(&options, 0, sizeof options);
    options.pixel_rule = ECC200_PIXEL_RULE_KZPB7;
    CHECK(ecc200_write_alloc(symbol, ECC200_FORMAT_PDF, &options, &file, &length, &error) == ECC200_OK);
    CHECK(Holds(file, length, "/MediaBox [0 0 68.031500 68.031500]"));
    ecc200_free(file);
    options.pixel_rule = 0;
    options.dot_diameter = 0.8f;
    for (i = 0; i < sizeof starts / sizeof starts[0]; ++i) {
        const ecc200_status status = ecc200_write_alloc(symbol, starts[i].format, &options, &file, &length, &error);
        /* A build without libtiff or giflib (the Windows DLLs) refuses those two, and says why. */
        if (status == ECC200_INVALID_OPTION && strstr(error.message, "this build has no") != NULL &&
            (starts[i].format == ECC200_FORMAT_TIFF || starts[i].format == ECC200_FORMAT_GIF))
            continue;
        CHECK(status == ECC200_OK && length > strlen(starts[i].start) &&
              memcmp(file, starts[i].start, strlen(starts[i].start)) == 0);
        ecc200_free(file);
    }
    ecc200_symbol_free(symbol);
}
