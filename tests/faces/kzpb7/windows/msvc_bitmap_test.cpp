// The bitmap behind KZPB7createCode's Microsoft name (faces/kzpb7/windows/msvc_bitmap.h),
// read field by field and called through its virtual table as Microsoft's
// compiler calls it; and the DLL pinned by the first KZPB7createCode, so a
// bitmap outlives FreeLibrary. The host built with Microsoft's ABI
// (msvc_bitmap_host.cpp) uses the same object through GDI+'s C++ wrapper.
#include "loaded_dll.h"

#include <gdiplus.h>

namespace ecc200::windows_test {
namespace {

namespace Flat = Gdiplus::DllExports;

struct MsvcFields {
    const void* const* vtable;
    Gdiplus::GpImage* nativeImage;
    Gdiplus::Status lastResult;
    Gdiplus::Status loadStatus;
};
using DeletingDestructor = void*(__attribute__((thiscall)) *)(void*, unsigned);
using CloneFunction = void*(__attribute__((thiscall)) *)(void*);

// Through void (*)(), the documented way past -Wcast-function-type.
DeletingDestructor DestructorOf(const MsvcFields* bitmap)
{
    return reinterpret_cast<DeletingDestructor>(reinterpret_cast<void (*)()>(bitmap->vtable[0]));
}
CloneFunction CloneOf(const MsvcFields* bitmap)
{
    return reinterpret_cast<CloneFunction>(reinterpret_cast<void (*)()>(bitmap->vtable[1]));
}

UINT WidthOf(const MsvcFields* bitmap)
{
    UINT width = 0;
    EXPECT_EQ(Flat::GdipGetImageWidth(bitmap->nativeImage, &width), Gdiplus::Ok);
    return width;
}

TEST_F(Ecc200Dll, MsvcBitmapFieldsAndVirtualTable)
{
    auto* bitmap = static_cast<MsvcFields*>(api.msvcCreateCode(96.0F));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(api.getSymbolRows(), 16);
    EXPECT_NE(bitmap->nativeImage, nullptr);
    EXPECT_EQ(bitmap->lastResult, Gdiplus::Ok);
    EXPECT_EQ(bitmap->loadStatus, Gdiplus::Ok);
    EXPECT_EQ(WidthOf(bitmap), 98U);

    // Slot 1: a new object of the same kind with an image of its own.
    auto* clone = static_cast<MsvcFields*>(CloneOf(bitmap)(bitmap));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, bitmap);
    EXPECT_EQ(clone->vtable, bitmap->vtable);
    EXPECT_NE(clone->nativeImage, bitmap->nativeImage);
    EXPECT_EQ(clone->lastResult, Gdiplus::Ok);
    EXPECT_EQ(WidthOf(clone), 98U);

    // Slot 0 without bit 0 (an explicit destructor call): the image goes,
    // the object stays for its owner to free.
    EXPECT_EQ(DestructorOf(clone)(clone, 0), clone);
    Flat::GdipFree(clone);
    EXPECT_EQ(DestructorOf(bitmap)(bitmap, 1), bitmap);

    // An impossible page: an object with no image whose status says so.
    auto* failed = static_cast<MsvcFields*>(api.msvcCreateCode(0.0F));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->nativeImage, nullptr);
    EXPECT_NE(failed->lastResult, Gdiplus::Ok);
    EXPECT_EQ(DestructorOf(failed)(failed, 1), failed);

    // Data that no symbol holds: null, as by the MinGW name.
    std::string digits(3118, '1');
    api.setDataToEncode(digits.data());
    EXPECT_EQ(api.msvcCreateCode(300.0F), nullptr);
}

// The host frees the library while it holds bitmaps of both kinds; the
// first KZPB7createCode pinned it, so both can still be deleted.
TEST(PinnedDll, BitmapsOutliveFreeLibrary)
{
    Gdiplus::Bitmap* mingw = nullptr;
    MsvcFields* msvc = nullptr;
    {
        const LoadedDll dll;
        ASSERT_NE(dll.module(), nullptr);
        const Kzpb7 api{dll};
        ASSERT_EQ(dll.missing(), 0);
        mingw = api.createCode(96.0F);
        msvc = static_cast<MsvcFields*>(api.msvcCreateCode(96.0F));
        ASSERT_NE(mingw, nullptr);
        ASSERT_NE(msvc, nullptr);
    } // FreeLibrary
    ASSERT_NE(GetModuleHandleA("ecc200.dll"), nullptr) << "ecc200.dll was unloaded while bitmaps were held";
    EXPECT_EQ(mingw->GetWidth(), 98U);
    delete mingw;
    EXPECT_EQ(DestructorOf(msvc)(msvc, 1), msvc);
}

} // namespace
} // namespace ecc200::windows_test
