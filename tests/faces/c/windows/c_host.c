/* A C host of ecc200_c.dll, as programs of any compiler and the languages
 * that bind to C link it. One source, built (tests/faces/c/windows) by MinGW
 * against libecc200_c.dll.a and by clang for Microsoft's ABI against
 * ecc200_c.lib, on x86 and on x64; on x86 also with ECC200_HOST_STDCALL,
 * calling every function through its __stdcall twin NAME_std as
 * <ecc200_c_stdcall.h> declares it. It calls every function of the C API
 * (its import table is held to the DLL's export table), checks what crosses
 * the boundary (structs field for field, statuses and messages, buffers the
 * DLL allocates released by the DLL), writes PNGs of a few symbols for the
 * native readers (HOST_NAME-CASE.png) and, with the twins, checks that the
 * stack pointer is unchanged after 1,000 rounds of calls. No C runtime (none
 * of Microsoft's is at hand here): the few Windows functions it needs are
 * declared by hand. Prints "HOST_NAME: ok" and exits 0, or names the first
 * failed check and exits 1. */
#ifdef ECC200_HOST_STDCALL
#include "ecc200_c_stdcall.h"
#define API(name) name##_std
#else
#include <ecc200/ecc200_c.h>
#define API(name) name
#endif

/* Windows' own, from kernel32.dll. */
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long);
__declspec(dllimport) int __stdcall WriteFile(void*, const void*, unsigned long, unsigned long*, void*);
__declspec(dllimport) void* __stdcall CreateFileA(const char*, unsigned long, unsigned long, void*, unsigned long,
                                                  unsigned long, void*);
__declspec(dllimport) int __stdcall CloseHandle(void*);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned);

static void Print(const char* text)
{
    unsigned long length = 0, written = 0;
    while (text[length] != '\0')
        ++length;
    WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

static void Expect(int condition, const char* check)
{
    if (condition)
        return;
    Print(HOST_NAME ": FAILED ");
    Print(check);
    Print("\n");
    ExitProcess(1);
}

static size_t Length(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

static int Equal(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
        ++a, ++b;
    return *a == *b;
}

static int Contains(const char* text, const char* part)
{
    for (; *text != '\0'; ++text) {
        const char* t = text;
        const char* p = part;
        while (*p != '\0' && *t == *p)
            ++t, ++p;
        if (*p == '\0')
            return 1;
    }
    return 0;
}

static void Zero(void* object, size_t size)
{
    unsigned char* bytes = (unsigned char*)object;
    while (size-- > 0)
        *bytes++ = 0;
}

/* A grey raster as a PNG file, its zlib stream stored (uncompressed), the
 * host's own (it has no C runtime), beside the C API's PNG (CheckFiles). */
static unsigned char png[1 << 18];
static size_t png_size;

static void Byte(unsigned long value)
{
    Expect(png_size < sizeof png, "PNG fits the buffer");
    png[png_size++] = (unsigned char)(value & 255);
}

static void Word(unsigned long value)
{
    Byte(value >> 24), Byte(value >> 16), Byte(value >> 8), Byte(value);
}

/* The CRC of PNG's chunks (ISO 3309), bit by bit, over the chunk from start. */
static void EndChunk(size_t start)
{
    unsigned long crc = 0xFFFFFFFFUL;
    size_t i;
    int bit;
    for (i = start; i < png_size; ++i)
        for (crc ^= png[i], bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320UL & (0UL - (crc & 1)));
    Word(~crc & 0xFFFFFFFFUL);
}

static void BeginChunk(unsigned long length, const char* type)
{
    Word(length);
    Byte((unsigned char)type[0]), Byte((unsigned char)type[1]), Byte((unsigned char)type[2]),
        Byte((unsigned char)type[3]);
}

static int WriteGreyPng(const char* path, const unsigned char* pixels, const ecc200_image* image)
{
    static const unsigned char signature[] = {137, 80, 78, 71, 13, 10, 26, 10};
    const unsigned long width = (unsigned long)image->width, height = (unsigned long)image->height;
    const unsigned long raw = height * (width + 1), blocks = (raw + 65534) / 65535;
    unsigned long a = 1, b = 0, done = 0, row, x, written = 0;
    size_t start, i;
    void* file;
    int ok;
    png_size = 0;
    for (i = 0; i < sizeof signature; ++i)
        Byte(signature[i]);
    BeginChunk(13, "IHDR");
    start = png_size - 4;
    Word(width), Word(height), Byte(8), Byte(0), Byte(0), Byte(0), Byte(0); /* 8-bit grey */
    EndChunk(start);
    BeginChunk(2 + 5 * blocks + raw + 4, "IDAT");
    start = png_size - 4;
    Byte(0x78), Byte(0x01);
    for (row = 0; row < height; ++row)
        for (x = 0; x <= width; ++x, ++done) {
            /* Each row: filter type 0, then its pixels. */
            const unsigned long value = x == 0 ? 0 : pixels[row * image->stride + x - 1];
            if (done % 65535 == 0) {
                const unsigned long size = raw - done < 65535 ? raw - done : 65535;
                Byte(raw - done <= 65535), Byte(size), Byte(size >> 8), Byte(~size), Byte(~size >> 8);
            }
            Byte(value);
            a = (a + value) % 65521, b = (b + a) % 65521;
        }
    Word(b << 16 | a);
    EndChunk(start);
    BeginChunk(0, "IEND");
    EndChunk(png_size - 4);
    file = CreateFileA(path, 0x40000000UL /* GENERIC_WRITE */, 0, 0, 2 /* CREATE_ALWAYS */, 0x80 /* NORMAL */, 0);
    if (file == (void*)-1)
        return 0;
    ok = WriteFile(file, png, (unsigned long)png_size, &written, 0) && written == png_size;
    return CloseHandle(file) && ok;
}

/* path = "HOST-NAME.png", when it fits. */
static int PngPath(char* path, size_t capacity, const char* host, const char* name)
{
    const char* parts[] = {host, "-", name, ".png"};
    size_t used = 0, i;
    for (i = 0; i < 4; ++i) {
        const char* p;
        for (p = parts[i]; *p != '\0'; ++p) {
            if (used + 1 >= capacity)
                return 0;
            path[used++] = *p;
        }
    }
    path[used] = '\0';
    return 1;
}

/* "123456": the 10 x 10 symbol, row by row. */
static const char pattern[] = "1010101010"
                              "1100101101"
                              "1100000100"
                              "1100011101"
                              "1100001000"
                              "1000001111"
                              "1110110000"
                              "1111011001"
                              "1001110100"
                              "1111111111";

static void CheckSymbol(void)
{
    ecc200_options options;
    ecc200_symbol* symbol = 0;
    ecc200_error error;
    ecc200_segment segment;
    ecc200_eci_segment part;
    ecc200_symbol* parts = 0;
    size_t count = 0;
    const unsigned char* modules;
    int i;
    Expect(Equal(API(ecc200_version)(), ECC200_VERSION_STRING), "version");
    Expect(API(ecc200_version_number)() == ECC200_VERSION, "version number");
    Zero(&options, sizeof options);
    Expect(API(ecc200_encode)((const unsigned char*)"123456", 6, &options, &symbol, &error) == ECC200_OK, "encode");
    Expect(error.status == ECC200_OK && error.message[0] == '\0', "no error");
    Expect(API(ecc200_symbol_rows)(symbol) == 10 && API(ecc200_symbol_cols)(symbol) == 10, "10 x 10");
    modules = API(ecc200_symbol_modules)(symbol);
    for (i = 0; i < 100; ++i)
        Expect(modules[i] == (unsigned char)(pattern[i] - '0'), "modules of 123456");
    Expect(API(ecc200_symbol_dark)(symbol, 9, 0) == 1 && API(ecc200_symbol_dark)(symbol, 0, 1) == 0, "dark");
    Expect(API(ecc200_symbol_codewords)(symbol, &count) != 0 && count == 8, "codewords");
    Expect(API(ecc200_symbol_data_codewords)(symbol) == 3 && API(ecc200_symbol_blocks)(symbol) == 1, "capacity");
    Expect(API(ecc200_symbol_used_data_codewords)(symbol) == 3, "used data codewords");
    Expect(API(ecc200_symbol_segment_count)(symbol) == 1, "one segment");
    Expect(API(ecc200_symbol_segment)(symbol, 0, &segment) == ECC200_OK, "segment");
    Expect(segment.scheme == ECC200_SCHEME_ASCII && segment.input_begin == 0 && segment.input_end == 6 &&
               segment.codeword_begin == 0 && segment.codeword_end == 3,
           "segment fields");
    Expect(API(ecc200_symbol_segment)(symbol, 1, &segment) == ECC200_INVALID_ARGUMENT, "segment out of range");
    Expect(API(ecc200_symbol_segment_eci)(symbol, 0) == ECC200_NO_ECI, "segment without an ECI");
    API(ecc200_symbol_free)(symbol);
    part.eci = 26;
    part.data = (const unsigned char*)"abc";
    part.length = 3;
    Expect(API(ecc200_encode_segments)(&part, 1, 0, &parts, &error) == ECC200_OK, "encode segments");
    Expect(API(ecc200_symbol_segment_eci)(parts, 0) == 26, "the segment's ECI");
    Expect(Equal(API(ecc200_character_set)(26), "UTF-8"), "its character set");
    API(ecc200_symbol_free)(parts);
}

static void CheckDrawing(void)
{
    ecc200_symbol* symbol = 0;
    ecc200_render_options render;
    ecc200_error error;
    ecc200_image image;
    static unsigned char grey[42 * 42];
    static char text[4096];
    unsigned char* pixels = 0;
    char* svg = 0;
    size_t length = 0, second = 0;
    Expect(API(ecc200_encode)((const unsigned char*)"123456", 6, 0, &symbol, 0) == ECC200_OK, "encode, no options");
    Zero(&render, sizeof render);
    render.scale = 3;
    /* Grey into the host's buffer: the size first, then the pixels. */
    Expect(API(ecc200_render_raster)(symbol, &render, 0, 0, &image, &error) == ECC200_BUFFER_TOO_SMALL, "query");
    Expect(image.width == 42 && image.height == 42 && image.stride == 42 && image.size == 42 * 42, "grey image");
    Expect(API(ecc200_render_raster)(symbol, &render, grey, sizeof grey, &image, &error) == ECC200_OK, "grey");
    Expect(grey[0] == 255 && grey[6 * 42 + 6] == 0 && grey[6 * 42 + 9] == 255, "grey pixels");
    /* RGBA with colours into a buffer of the DLL's. */
    render.format = ECC200_PIXELS_RGBA;
    render.dark = 0x102030FF;
    Expect(API(ecc200_render_raster_alloc)(symbol, &render, &pixels, &image, &error) == ECC200_OK, "rgba");
    Expect(image.width == 42 && image.height == 42 && image.stride == 168 && image.size == 168 * 42, "rgba image");
    /* Module (0, 0) at pixel (6, 6), past the quiet zone of 2 modules. */
    Expect(pixels[6 * 168 + 6 * 4] == 0x10 && pixels[6 * 168 + 6 * 4 + 3] == 0xFF, "dark pixel");
    Expect(pixels[0] == 0xFF, "light pixel");
    API(ecc200_free)(pixels);
    /* SVG into the host's buffer and into one of the DLL's: the same text. */
    Expect(API(ecc200_render_svg)(symbol, &render, 0, 0, &length, &error) == ECC200_BUFFER_TOO_SMALL, "svg query");
    Expect(length > 0 && length < sizeof text, "svg length");
    Expect(API(ecc200_render_svg)(symbol, &render, text, sizeof text, &second, &error) == ECC200_OK, "svg");
    Expect(second == length && Length(text) == length && Contains(text, "<svg"), "svg text");
    Expect(API(ecc200_render_svg_alloc)(symbol, &render, &svg, &second, &error) == ECC200_OK, "svg alloc");
    Expect(second == length && Equal(svg, text), "the same svg");
    API(ecc200_free)(svg);
    API(ecc200_symbol_free)(symbol);
}

/* The files of every format: txt into a buffer of the DLL's, PBM into the
 * host's (the size first), two pages of PDF, PNG (compressed by the deflate
 * compiled in, in this DLL), the format names. */
static void CheckFiles(void)
{
    ecc200_symbol* symbol = 0;
    ecc200_symbol* pages[2];
    ecc200_output_options options;
    ecc200_error error;
    static unsigned char pbm[64 + 42 * 6];
    unsigned char* file = 0;
    size_t length = 0, second = 0;
    Expect(API(ecc200_encode)((const unsigned char*)"123456", 6, 0, &symbol, 0) == ECC200_OK, "encode for files");
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_TXT, 0, &file, &length, &error) == ECC200_OK, "txt");
    Expect(length == 10 * 11 && file[0] == '1' && file[1] == '0' && file[10] == '\n', "txt lines");
    API(ecc200_free)(file);
    Zero(&options, sizeof options);
    options.scale = 3;
    Expect(API(ecc200_write)(symbol, ECC200_FORMAT_PBM, &options, 0, 0, &length, &error) == ECC200_BUFFER_TOO_SMALL,
           "pbm query");
    Expect(length == 9 + 6 * 42 && length <= sizeof pbm, "pbm length: P4, 42 x 42 pixels");
    Expect(API(ecc200_write)(symbol, ECC200_FORMAT_PBM, &options, pbm, sizeof pbm, &second, &error) == ECC200_OK,
           "pbm");
    Expect(second == length && pbm[0] == 'P' && pbm[1] == '4' && pbm[9] == 0 && (pbm[9 + 6 * 6] & 0x02), "pbm bits");
    pages[0] = pages[1] = symbol;
    Expect(API(ecc200_write_pages)(pages, 2, ECC200_FORMAT_PDF, 0, 0, 0, &length, &error) == ECC200_BUFFER_TOO_SMALL,
           "pdf query");
    Expect(API(ecc200_write_pages_alloc)(pages, 2, ECC200_FORMAT_PDF, 0, &file, &second, &error) == ECC200_OK,
           "two pages of pdf");
    Expect(second == length && file[0] == '%' && file[1] == 'P', "pdf");
    API(ecc200_free)(file);
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_BMP, 0, &file, &length, &error) == ECC200_OK &&
               file[0] == 'B' && file[1] == 'M',
           "bmp");
    API(ecc200_free)(file);
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_TIFF, 0, &file, &length, &error) == ECC200_INVALID_OPTION &&
               file == 0,
           "no tiff without libtiff");
    /* The tool's words through the parsers (no float arithmetic here: no C runtime). 13 mil at
     * 12 dots a mm is 4 dots a module, the 5 mm margins 60: a label 160 dots wide. */
    Zero(&options, sizeof options);
    Expect(API(ecc200_parse_length)("13mil", &options.module_size, &error) == ECC200_OK, "13mil");
    Expect(API(ecc200_parse_resolution)("12dpmm", &options.dpi, &error) == ECC200_OK, "12dpmm");
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_ZPL, &options, &file, &length, &error) == ECC200_OK &&
               length > 11 && file[7] == '1' && file[8] == '6' && file[9] == '0' && file[10] == '\n',
           "zpl of 160 dots");
    API(ecc200_free)(file);
    Expect(API(ecc200_parse_colour)("0,0,0,100", 0, &options, &error) == ECC200_OK &&
               options.cmyk == ECC200_CMYK_FOREGROUND && options.foreground_cmyk == 100,
           "a CMYK colour");
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_PDF, &options, &file, &length, &error) == ECC200_OK,
           "a CMYK pdf");
    API(ecc200_free)(file);
    Expect(API(ecc200_write_alloc)(symbol, ECC200_FORMAT_PNG, 0, &file, &length, &error) == ECC200_OK, "png");
    Expect(length > 8 && file[0] == 0x89 && file[1] == 'P' && file[2] == 'N' && file[3] == 'G', "png signature");
    API(ecc200_free)(file);
    Expect(Equal(API(ecc200_format_name)(ECC200_FORMAT_PS), "ps"), "format name");
    Expect(Equal(API(ecc200_format_extension)(ECC200_FORMAT_SVG), ".svg"), "format extension");
    Expect(API(ecc200_format_from_name)("EPS") == ECC200_FORMAT_EPS, "format of a name");
    Expect(API(ecc200_format_from_path)("C:\\labels\\a.pdf") == ECC200_FORMAT_PDF, "format of a path");
    API(ecc200_symbol_free)(symbol);
}

static void CheckErrors(void)
{
    static unsigned char too_long[ECC200_MAX_INPUT_BYTES];
    ecc200_options options;
    ecc200_render_options render;
    ecc200_symbol* symbol = (ecc200_symbol*)&options;
    ecc200_error error;
    unsigned char* pixels = (unsigned char*)&options;
    ecc200_image image;
    Zero(&options, sizeof options);
    Expect(API(ecc200_encode)(too_long, sizeof too_long, 0, &symbol, &error) == ECC200_DATA_TOO_LONG, "too long");
    Expect(symbol == 0 && error.status == ECC200_DATA_TOO_LONG && error.message[0] != '\0', "its error");
    options.shape = 9;
    Expect(API(ecc200_encode)(too_long, 3, &options, &symbol, &error) == ECC200_INVALID_OPTION, "invalid option");
    Expect(Contains(error.message, "shape"), "its message");
    Expect(API(ecc200_encode)(too_long, 3, 0, 0, &error) == ECC200_INVALID_ARGUMENT, "no symbol pointer");
    Expect(API(ecc200_encode)((const unsigned char*)"A", 1, 0, &symbol, 0) == ECC200_OK, "encode A");
    Zero(&render, sizeof render);
    render.scale = ECC200_MAX_SCALE + 1;
    Expect(API(ecc200_render_raster_alloc)(symbol, &render, &pixels, &image, &error) == ECC200_INVALID_OPTION,
           "scale out of range");
    Expect(pixels == 0 && error.status == ECC200_INVALID_OPTION && error.message[0] != '\0', "raster error");
    API(ecc200_symbol_free)(symbol);
    API(ecc200_symbol_free)(0);
    API(ecc200_free)(0);
    Expect(API(ecc200_symbol_rows)(0) == 0 && API(ecc200_symbol_modules)(0) == 0, "null symbol");
}

/* The data profiles: an HIBC symbol, and the conversions, their strings
 * released by the DLL. */
static void CheckProfiles(void)
{
    ecc200_options options;
    ecc200_symbol* symbol = 0;
    ecc200_error error;
    char* text = 0;
    size_t length = 0;
    Zero(&options, sizeof options);
    options.hibc = ECC200_ON;
    Expect(API(ecc200_encode)((const unsigned char*)"A123BJC5D6E71", 13, &options, &symbol, &error) == ECC200_OK,
           "HIBC symbol");
    Expect(API(ecc200_symbol_codewords)(symbol, 0)[0] == '+' + 1, "HIBC flag first");
    API(ecc200_symbol_free)(symbol);
    Expect(API(ecc200_hibc_message)("A123BJC5D6E71", 13, 0, &text, &length, &error) == ECC200_OK && length == 15 &&
               Equal(text, "+A123BJC5D6E71G"),
           "HIBC message");
    API(ecc200_free)(text);
    Expect(API(ecc200_hibc_message)("A1", 2, 0, &text, 0, &error) == ECC200_INVALID_HIBC && text == 0 &&
               error.message[0] != '\0',
           "HIBC refused");
    Expect(API(ecc200_gs1_digital_link_uri)("[01]09506000134352", 18, "https://example.com", 0, &text, &length,
                                            &error) == ECC200_OK &&
               Equal(text, "https://example.com/01/09506000134352"),
           "Digital Link URI");
    API(ecc200_free)(text);
    Expect(API(ecc200_gs1_digital_link_elements)("https://example.com/01/09506000134352", 37, &text, &length, &error) ==
                   ECC200_OK &&
               length == 18 && Equal(text, "[01]09506000134352"),
           "element strings of a URI");
    API(ecc200_free)(text);
}

struct PngCase {
    const char* name;
    const char* data;
    int shape, encodation;
};

/* HOST_NAME-NAME.png: 4 pixels a module, grey, for the native readers. */
static void WritePngs(void)
{
    static const struct PngCase cases[] = {
        {"square", "Datamatrix", ECC200_SHAPE_SQUARE, ECC200_ENCODATION_STANDARD},
        {"rectangle", "ABC123", ECC200_SHAPE_RECTANGLE, ECC200_ENCODATION_STANDARD},
        {"c40", "HELLO WINDOWS 2024", ECC200_SHAPE_SQUARE, ECC200_ENCODATION_C40},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        ecc200_options options;
        ecc200_render_options render;
        ecc200_symbol* symbol = 0;
        ecc200_image image;
        unsigned char* pixels = 0;
        char path[64];
        Zero(&options, sizeof options);
        options.shape = cases[i].shape;
        options.encodation = cases[i].encodation;
        Expect(API(ecc200_encode)((const unsigned char*)cases[i].data, Length(cases[i].data), &options, &symbol, 0) ==
                   ECC200_OK,
               cases[i].name);
        Zero(&render, sizeof render);
        render.scale = 4;
        Expect(API(ecc200_render_raster_alloc)(symbol, &render, &pixels, &image, 0) == ECC200_OK, cases[i].name);
        Expect(PngPath(path, sizeof path, HOST_NAME, cases[i].name) && WriteGreyPng(path, pixels, &image), path);
        API(ecc200_free)(pixels);
        API(ecc200_symbol_free)(symbol);
    }
}

#ifdef ECC200_HOST_STDCALL
/* 1,000 rounds of calls into the twins, with the stack pointer read just
 * before and just after: the difference (0 when every callee popped its
 * arguments, as __stdcall has it). */
static __declspec(noinline) int RoundsMeasured(void)
{
    unsigned before = 0, after = 0;
    int round, dark = 0;
    __asm__ volatile("movl %%esp, %0" : "=r"(before)::"memory");
    for (round = 0; round < 1000; ++round) {
        ecc200_symbol* symbol = 0;
        ecc200_image image;
        size_t count = 0;
        API(ecc200_encode)((const unsigned char*)"123456", 6, 0, &symbol, 0);
        dark += API(ecc200_symbol_dark)(symbol, round % 10, round / 100);
        dark += API(ecc200_symbol_rows)(symbol) + (API(ecc200_symbol_codewords)(symbol, &count) != 0);
        dark += API(ecc200_render_raster)(symbol, 0, 0, 0, &image, 0) == ECC200_BUFFER_TOO_SMALL;
        API(ecc200_symbol_free)(symbol);
    }
    __asm__ volatile("movl %%esp, %0" : "=r"(after)::"memory");
    Expect(dark >= 12000, "the rounds' results");
    return (int)(after - before);
}
#endif

static int Run(void)
{
    CheckSymbol();
    CheckDrawing();
    CheckFiles();
    CheckErrors();
    CheckProfiles();
    WritePngs();
#ifdef ECC200_HOST_STDCALL
    Expect(RoundsMeasured() == 0, "stack pointer unchanged after 1,000 rounds");
#endif
    Print(HOST_NAME ": ok\n");
    return 0;
}

#ifdef _MSC_VER
void __cdecl HostMain(void)
{
    ExitProcess((unsigned)Run());
}
#else
int main(void)
{
    return Run();
}
#endif
