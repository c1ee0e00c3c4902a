// KZPB7createCode: the stored data encoded, then drawn by the renderer.
#include "faces/kzpb7/bitmap.h"
#include "faces/kzpb7/graphics_startup.h"
#include "faces/kzpb7/settings.h"
#include <ecc200/kzpb7.h>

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
