#include "faces/kzpb7/windows/msvc_bitmap.h"

#include "faces/kzpb7/graphics_platform.h"
#include <ecc200/kzpb7.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace {

using Gdiplus::GpImage;
using Gdiplus::Status;
namespace Flat = Gdiplus::DllExports;

// Microsoft's member calling convention on free functions: GCC applies it
// (this in ECX, the callee pops the rest) and warns that they are not members.
#define ECC200_THISCALL __attribute__((thiscall))
#pragma GCC diagnostic ignored "-Wattributes"

struct MsvcBitmap {
    const void* const* vtable;
    GpImage* nativeImage;
    Status lastResult;
    Status loadStatus;
};
static_assert(sizeof(void*) == 4, "the Microsoft layout here is that of 32-bit Windows");
static_assert(offsetof(MsvcBitmap, nativeImage) == 4 && offsetof(MsvcBitmap, lastResult) == 8);
static_assert(sizeof(MsvcBitmap) == 16);

// The MinGW object that KZPB7createCode returns keeps its native image right
// after its virtual table pointer (a private member of MinGW's Image, so it
// is read and cleared as bytes at that place).
constexpr std::size_t MingwNativeImageOffset = sizeof(void*);
static_assert(sizeof(Gdiplus::Bitmap) == MingwNativeImageOffset + sizeof(GpImage*) + sizeof(Status));

constexpr unsigned DeleteObjectFlag = 1; // bit 0 of the deleting destructor's flags

MsvcBitmap* NewMsvcBitmap(GpImage* image, Status lastResult);

void* ECC200_THISCALL ScalarDeletingDestructor(MsvcBitmap* self, unsigned flags)
{
    Flat::GdipDisposeImage(self->nativeImage);
    if ((flags & DeleteObjectFlag) != 0)
        Flat::GdipFree(self);
    return self;
}

MsvcBitmap* ECC200_THISCALL Clone(MsvcBitmap* self)
{
    GpImage* copy = nullptr;
    const Status status = Flat::GdipCloneImage(self->nativeImage, &copy);
    if (status != Gdiplus::Ok)
        self->lastResult = status;
    MsvcBitmap* clone = NewMsvcBitmap(copy, self->lastResult);
    if (clone == nullptr) {
        Flat::GdipDisposeImage(copy);
        self->lastResult = Gdiplus::OutOfMemory;
    }
    return clone;
}

// Microsoft's order: the destructor first, then Clone.
const void* const MsvcBitmapVtable[] = {reinterpret_cast<const void*>(&ScalarDeletingDestructor),
                                        reinterpret_cast<const void*>(&Clone)};

MsvcBitmap* NewMsvcBitmap(GpImage* image, Status lastResult)
{
    void* memory = Flat::GdipAlloc(sizeof(MsvcBitmap));
    if (memory == nullptr)
        return nullptr;
    return ::new (memory) MsvcBitmap{MsvcBitmapVtable, image, lastResult, Gdiplus::Ok};
}

} // namespace

extern "C" void* ecc200MsvcCreateCode(float dpi)
{
    Gdiplus::Bitmap* drawn = KZPB7createCode(dpi);
    if (drawn == nullptr)
        return nullptr;
    GpImage* image = nullptr;
    auto* field = reinterpret_cast<unsigned char*>(drawn) + MingwNativeImageOffset;
    std::memcpy(&image, field, sizeof image);
    const Status status = drawn->GetLastStatus();
    MsvcBitmap* bitmap = NewMsvcBitmap(image, status);
    if (bitmap != nullptr) {
        GpImage* const none = nullptr; // the image moves: the MinGW object no longer owns it
        std::memcpy(field, &none, sizeof none);
    }
    delete drawn;
    return bitmap;
}
