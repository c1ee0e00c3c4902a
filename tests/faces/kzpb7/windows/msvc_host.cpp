// A host built with Microsoft's ABI (clang --target=i686-pc-windows-msvc,
// linked by lld-link against ecc200.lib): it reaches every function through
// Microsoft's decorated names, as a host built with Microsoft's compiler does,
// and checks what crosses the boundary: floats returned in ST0, pointers,
// ints, CPlomvar::operator= as a thiscall member, the fields of the bitmap.
// Built without a C runtime (none of Microsoft's is at hand here), so the few
// Windows functions it needs are declared by hand; it releases the pattern
// with msvcrt.dll's free, the runtime that allocated it. Prints "msvc host: ok" and exits 0, or names the
// first failed check and exits 1.
#include <ecc200/kzpb7.h>

extern "C" {
// Windows' own, from kernel32.dll.
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long);
__declspec(dllimport) int __stdcall WriteFile(void*, const void*, unsigned long, unsigned long*, void*);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char*);
__declspec(dllimport) void* __stdcall GetProcAddress(void*, const char*);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned);
// GDI+'s flat API, from gdiplus.dll, as the inline members of Gdiplus::Bitmap call it.
__declspec(dllimport) int __stdcall GdipGetImageWidth(void* image, unsigned* width);
__declspec(dllimport) int __stdcall GdipGetImageHeight(void* image, unsigned* height);
// What the compiler expects of a C runtime when floating point is used.
int _fltused = 0;
}

namespace {

constexpr unsigned long StdOutputHandle = static_cast<unsigned long>(-11);

void Print(const char* text)
{
    unsigned long length = 0, written = 0;
    while (text[length] != '\0')
        ++length;
    WriteFile(GetStdHandle(StdOutputHandle), text, length, &written, nullptr);
}

[[noreturn]] void Fail(const char* check)
{
    Print("msvc host: FAILED ");
    Print(check);
    Print("\n");
    ExitProcess(1);
}

void Expect(bool ok, const char* check)
{
    if (!ok)
        Fail(check);
}

bool Equal(const char* a, const char* b, int length)
{
    for (int i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

extern "C" void __stdcall HostMain()
{
    Expect(KZPB7getModuleSize() == 1.0F && KZPB7getMarginX() == 5.0F && KZPB7getMarginY() == 5.0F, "defaults");
    Expect(Equal(KZPB7getDataToEncode(), "Datamatrix", 11), "default data");
    Expect(KZPB7getSymbolRows() == 0 && KZPB7getSymbolCols() == 0, "no symbol at load");

    KZPB7setModuleSize(0.75F);
    KZPB7setMarginX(-2.0F);
    KZPB7setMarginY(3.5F);
    char text[] = "msvc";
    KZPB7setDataToEncode(text);
    Expect(KZPB7getModuleSize() == 0.75F && KZPB7getMarginX() == -2.0F && KZPB7getMarginY() == 3.5F, "setters");
    Expect(Equal(KZPB7getDataToEncode(), "msvc", 5), "stored data");
    KZPB7resetToDefaults();
    Expect(KZPB7getModuleSize() == 1.0F && Equal(KZPB7getDataToEncode(), "Datamatrix", 11), "reset");

    char digits[] = "123456";
    char* pattern = KZPB7bitpattern_datamatrix(digits);
    Expect(pattern != nullptr, "pattern of 123456");
    Expect(KZPB7getSymbolRows() == 10 && KZPB7getSymbolCols() == 10, "10 x 10");
    Expect(Equal(pattern,
                 "1010101010"
                 "1100101101"
                 "1100000100"
                 "1100011101"
                 "1100001000"
                 "1000001111"
                 "1110110000"
                 "1111011001"
                 "1001110100"
                 "1111111111",
                 100),
           "modules of 123456");
    using Free = void(__cdecl*)(void*);
    void* msvcrt = GetModuleHandleA("msvcrt.dll");
    Expect(msvcrt != nullptr, "ecc200.dll uses msvcrt.dll");
    auto release = reinterpret_cast<Free>(GetProcAddress(msvcrt, "free"));
    Expect(release != nullptr, "msvcrt.dll free");
    release(pattern);

    CPlomvar target, source;
    CPlomvar& assigned = (target = source);
    Expect(&assigned == &target, "CPlomvar::operator= returns its object");

    // The bitmap, in Microsoft's layout, read the way the inline members of
    // Microsoft's Gdiplus::Image read it: the native image right after the
    // vtable pointer, the last status after that. msvc_bitmap_host.cpp
    // deletes and clones such bitmaps through GDI+'s C++ wrapper; this host,
    // with no class definition at hand, leaves them to the end of the process.
    struct MicrosoftImageFields {
        void* vtable;
        void* nativeImage;
        int lastResult;
    };
    const auto* bitmap = reinterpret_cast<const MicrosoftImageFields*>(KZPB7createCode(96.0F));
    Expect(bitmap != nullptr, "KZPB7createCode");
    Expect(KZPB7getSymbolRows() == 16, "KZPB7createCode built the 16 x 16 symbol");
    Expect(bitmap->lastResult == 0 && bitmap->nativeImage != nullptr, "bitmap status Ok");
    unsigned width = 0, height = 0;
    Expect(GdipGetImageWidth(bitmap->nativeImage, &width) == 0 && width == 98, "bitmap 98 pixels wide");
    Expect(GdipGetImageHeight(bitmap->nativeImage, &height) == 0 && height == 98, "bitmap 98 pixels high");
    const auto* failed = reinterpret_cast<const MicrosoftImageFields*>(KZPB7createCode(0.0F));
    Expect(failed != nullptr && failed->nativeImage == nullptr && failed->lastResult != 0, "failure at 0 dpi");
    Print("msvc host: ok\n");
    ExitProcess(0);
}
