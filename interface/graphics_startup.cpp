#include "interface/graphics_startup.h"

#include "render/graphics_platform.h"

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
    graphicsStarted = true;
}

} // namespace ecc200
