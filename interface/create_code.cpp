// KZPB7createCode: the stored data encoded, then drawn by the renderer.
#include "interface/graphics_startup.h"
#include "interface/kzpb7.h"
#include "interface/settings.h"
#include "render/bitmap.h"

#include <cstring>

Gdiplus::Bitmap* KZPB7createCode(float dpi)
{
    const ecc200::EncoderSettings& settings = ecc200::Settings();
    const auto length = strnlen(settings.dataToEncode, ecc200::DataBufferSize);
    const auto symbol = ecc200::EncodeText(settings.dataToEncode, static_cast<int>(length));
    if (!symbol)
        return nullptr;
    ecc200::EnsureGraphicsStarted();
    Gdiplus::Bitmap* bitmap =
        ecc200::DrawSymbol(*symbol, {settings.moduleSize, settings.marginX, settings.marginY}, dpi);
    if (bitmap != nullptr)
        ecc200::RecordDimensions(*symbol);
    return bitmap;
}
