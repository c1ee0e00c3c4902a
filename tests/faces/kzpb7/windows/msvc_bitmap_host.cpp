// A host built with Microsoft's ABI that uses the bitmap of KZPB7createCode
// the way Microsoft's compiler compiles a host's code: through GDI+'s own C++
// wrapper (MinGW-w64's <gdiplus.h>, whose Gdiplus::Bitmap has Microsoft's
// virtual members and data in Microsoft's order), compiled by clang for
// i686-pc-windows-msvc and linked by lld-link against ecc200.lib. So
// `delete` calls the scalar deleting destructor in slot 0 of the object's
// virtual table (flags 1 pushed, this in ECX, popped by the callee) and
// Clone() calls slot 1; the inline members read the fields directly.
//
//  - 1,000 bitmaps created and deleted: the stack pointer is the same after
//    each delete as before it, and the process's heap blocks and private
//    memory do not grow;
//  - Clone: a second bitmap with the same pixels; both deleted, nothing left;
//  - the inline members: size, resolution, GetPixel, LockBits, GetLastStatus;
//  - a page past the limit: an object whose status is not Ok, deleted;
//  - one bitmap saved with GDI+'s PNG encoder (msvc_bitmap_host.png), which the
//    native reader decodes.
// Prints "msvc bitmap host: ok" and exits 0, or names the failed check.
#include <windows.h>
// windows.h first
#include <gdiplus.h>
#include <psapi.h>

#include <ecc200/kzpb7.h>

extern "C" int _fltused = 0; // what the compiler expects of a C runtime

namespace {

void Print(const char* text)
{
    DWORD length = 0, written = 0;
    while (text[length] != '\0')
        ++length;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
}

void Expect(bool ok, const char* check)
{
    if (ok)
        return;
    Print("msvc bitmap host: FAILED ");
    Print(check);
    Print("\n");
    ExitProcess(1);
}

// delete, as the host's compiler emits it, with the stack pointer read just
// before and just after: the difference (0 when the callee popped its flags).
__declspec(noinline) int DeleteMeasured(Gdiplus::Image* image)
{
    unsigned before = 0, after = 0;
    asm volatile("movl %%esp, %0" : "=r"(before)::"memory");
    delete image;
    asm volatile("movl %%esp, %0" : "=r"(after)::"memory");
    return static_cast<int>(after - before);
}

// Busy blocks in every heap of the process (GdipAlloc allocates from one).
int BusyHeapBlocks()
{
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    int busy = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            busy += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters);
    return counters.PrivateUsage;
}

Gdiplus::ARGB Pixel(Gdiplus::Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color color;
    Expect(bitmap.GetPixel(x, y, &color) == Gdiplus::Ok, "GetPixel");
    return color.GetValue();
}

bool PngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    static unsigned char buffer[16384];
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes > sizeof buffer)
        return false;
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer);
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (lstrcmpW(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

void DeleteThousand()
{
    for (int i = 0; i < 20; ++i) // GDI+'s own caches, filled once
        delete KZPB7createCode(96.0F);
    const int blocksBefore = BusyHeapBlocks();
    const SIZE_T bytesBefore = PrivateBytes();
    for (int i = 0; i < 1000; ++i) {
        Gdiplus::Bitmap* bitmap = KZPB7createCode(96.0F);
        Expect(bitmap != nullptr && bitmap->GetLastStatus() == Gdiplus::Ok, "bitmap of the loop");
        Expect(bitmap->GetWidth() == 98, "98 pixels wide");
        Expect(DeleteMeasured(bitmap) == 0, "stack pointer unchanged across delete");
    }
    const int blocksAfter = BusyHeapBlocks();
    const SIZE_T bytesAfter = PrivateBytes();
    Expect(blocksAfter - blocksBefore < 50, "1,000 deletes free every object (heap blocks)");
    Expect(bytesAfter < bytesBefore + 4 * 1024 * 1024, "1,000 deletes free every image (private memory)");
}

void CloneAndInlineMembers()
{
    const int blocksBefore = BusyHeapBlocks();
    Gdiplus::Bitmap* bitmap = KZPB7createCode(96.0F);
    Expect(bitmap != nullptr && bitmap->GetLastStatus() == Gdiplus::Ok, "bitmap to clone");
    Expect(bitmap->GetHeight() == 98 && bitmap->GetHorizontalResolution() == 96.0F, "height and resolution");
    Expect(bitmap->GetPixelFormat() == PixelFormat32bppARGB, "32-bit ARGB");
    Expect(Pixel(*bitmap, 2, 2) == 0xFFFFFFFF, "white margin");
    Expect(Pixel(*bitmap, 20, 76) == 0xFF000000, "black module of the finder");
    Gdiplus::Rect all(0, 0, 98, 98);
    Gdiplus::BitmapData rows{};
    Expect(bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &rows) == Gdiplus::Ok, "LockBits");
    const auto* row76 = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const char*>(rows.Scan0) + 76 * rows.Stride);
    Expect(rows.Width == 98 && row76[20] == 0xFF000000 && row76[2] == 0xFFFFFFFF, "locked rows");
    Expect(bitmap->UnlockBits(&rows) == Gdiplus::Ok, "UnlockBits");

    Gdiplus::Image* clone = bitmap->Clone();
    Expect(clone != nullptr && clone != bitmap, "Clone gives a new object");
    Expect(clone->GetLastStatus() == Gdiplus::Ok && clone->GetWidth() == 98 && clone->GetHeight() == 98,
           "the clone's size");
    Expect(Pixel(*static_cast<Gdiplus::Bitmap*>(clone), 20, 76) == 0xFF000000, "the clone's pixels");
    Expect(DeleteMeasured(clone) == 0, "stack pointer unchanged across delete of the clone");
    Expect(DeleteMeasured(bitmap) == 0, "stack pointer unchanged across delete of the original");
    Expect(BusyHeapBlocks() - blocksBefore < 10, "both deleted, nothing left");
}

void RefusedPageAndPng()
{
    KZPB7setModuleSize(0.0F);
    KZPB7setMarginX(1e6F);
    KZPB7setMarginY(1e6F);
    Gdiplus::Bitmap* refused = KZPB7createCode(300.0F);
    Expect(refused != nullptr && refused->GetLastStatus() != Gdiplus::Ok, "a page past the limit");
    Expect(refused->GetWidth() == 0, "no pixels past the limit");
    Expect(DeleteMeasured(refused) == 0, "delete of the refused page");
    KZPB7resetToDefaults();

    Gdiplus::Bitmap* bitmap = KZPB7createCode(300.0F);
    Expect(bitmap != nullptr && bitmap->GetLastStatus() == Gdiplus::Ok, "bitmap to save");
    CLSID png{};
    Expect(PngEncoder(png), "GDI+'s PNG encoder");
    Expect(bitmap->Save(L"msvc_bitmap_host.png", &png, nullptr) == Gdiplus::Ok, "Save as PNG");
    delete bitmap;
}

} // namespace

extern "C" void __stdcall HostMain()
{
    DeleteThousand();
    CloneAndInlineMembers();
    RefusedPageAndPng();
    Print("msvc bitmap host: ok\n");
    ExitProcess(0);
}
