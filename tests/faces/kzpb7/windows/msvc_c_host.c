/* A C host built with Microsoft's ABI (clang --target=i686-pc-windows-msvc,
 * linked by lld-link against ecc200_c.lib), as a program built with
 * Microsoft's compiler, or a language binding to the DLL, links ecc200_c.dll:
 * cdecl calls by the plain C names, the option, error and image structs
 * crossing the boundary field for field, buffers the DLL allocates released
 * by the DLL. No C runtime (none of Microsoft's is at hand here): the two
 * Windows functions it needs are declared by hand. Prints "msvc c host: ok"
 * and exits 0, or names the first failed check and exits 1. */
#include <ecc200/ecc200_c.h>

/* Windows' own, from kernel32.dll. */
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long);
__declspec(dllimport) int __stdcall WriteFile(void*, const void*, unsigned long, unsigned long*, void*);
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
    Print("msvc c host: FAILED ");
    Print(check);
    Print("\n");
    ExitProcess(1);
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

static void Zero(void* object, unsigned long size)
{
    unsigned char* bytes = (unsigned char*)object;
    while (size-- > 0)
        *bytes++ = 0;
}

void __cdecl HostMain(void)
{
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
    static unsigned char too_long[ECC200_MAX_INPUT_BYTES];
    ecc200_options options;
    ecc200_render_options render;
    ecc200_symbol* symbol = 0;
    ecc200_error error;
    ecc200_image image;
    unsigned char* pixels = 0;
    char* svg = 0;
    size_t length = 0, count = 0;
    const unsigned char* modules;
    int i;

    Expect(Equal(ecc200_version(), ECC200_VERSION_STRING) && ecc200_version_number() == ECC200_VERSION, "version");

    Zero(&options, sizeof options);
    Expect(ecc200_encode((const unsigned char*)"123456", 6, &options, &symbol, &error) == ECC200_OK, "encode 123456");
    Expect(error.status == ECC200_OK && error.message[0] == '\0', "no error");
    Expect(ecc200_symbol_rows(symbol) == 10 && ecc200_symbol_cols(symbol) == 10, "10 x 10");
    modules = ecc200_symbol_modules(symbol);
    for (i = 0; i < 100; ++i)
        Expect(modules[i] == (unsigned char)(pattern[i] - '0'), "modules of 123456");
    Expect(ecc200_symbol_dark(symbol, 9, 0) == 1 && ecc200_symbol_dark(symbol, 0, 1) == 0, "dark");
    Expect(ecc200_symbol_codewords(symbol, &count) != 0 && count == 8, "codewords");
    Expect(ecc200_symbol_data_codewords(symbol) == 3 && ecc200_symbol_blocks(symbol) == 1, "capacity");

    Zero(&render, sizeof render);
    render.scale = 3;
    render.format = ECC200_PIXELS_RGBA;
    render.dark = 0x102030FF;
    Expect(ecc200_render_raster_alloc(symbol, &render, &pixels, &image, &error) == ECC200_OK, "raster");
    Expect(image.width == 42 && image.height == 42 && image.stride == 168 && image.size == 168 * 42, "image");
    /* Module (0, 0) at pixel (6, 6), past the quiet zone of 2 modules. */
    Expect(pixels[6 * 168 + 6 * 4] == 0x10 && pixels[6 * 168 + 6 * 4 + 3] == 0xFF, "dark pixel");
    Expect(pixels[0] == 0xFF, "light pixel");
    ecc200_free(pixels);
    Expect(ecc200_render_svg_alloc(symbol, &render, &svg, &length, &error) == ECC200_OK, "svg");
    Expect(length > 0 && Contains(svg, "<svg") && svg[length] == '\0', "svg text");
    ecc200_free(svg);
    ecc200_symbol_free(symbol);

    /* An error: the status and the message come back in the caller's struct. */
    symbol = (ecc200_symbol*)&options;
    Expect(ecc200_encode(too_long, sizeof too_long, 0, &symbol, &error) == ECC200_DATA_TOO_LONG, "data too long");
    Expect(symbol == 0 && error.status == ECC200_DATA_TOO_LONG && error.message[0] != '\0', "error");
    options.shape = 9;
    Expect(ecc200_encode(too_long, 3, &options, &symbol, &error) == ECC200_INVALID_OPTION, "invalid option");

    Print("msvc c host: ok\n");
    ExitProcess(0);
}
