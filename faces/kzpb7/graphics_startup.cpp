#include "faces/kzpb7/graphics_startup.h"

#include "faces/kzpb7/graphics_platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace ecc200 {

namespace {
constinit bool graphicsStarted = false;
} // namespace

void EnsureGraphicsStarted()
{
    if (graphicsStarted)
        return;
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0; // unused: GDI+ stays started until the process ends
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
#if defined(_WIN32)
    // The bitmaps handed out call back into this DLL when deleted (their
    // virtual tables are ours), so it stays loaded for good: a host that
    // frees the library while it holds a bitmap can still delete it.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&EnsureGraphicsStarted), &self);
#endif
    graphicsStarted = true;
}

} // namespace ecc200
