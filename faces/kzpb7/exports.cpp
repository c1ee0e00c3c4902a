// The KZPB7 functions: a thin shell over the C++ API and the settings.
// No exception leaves any of them; failure is the null result.
#include <ecc200/kzpb7.h>

#include "faces/kzpb7/settings.h"

#include <cstdlib>
#include <cstring>

using ecc200::DataBufferSize;
using ecc200::Settings;

float KZPB7getModuleSize()
{
    return Settings().moduleSize;
}
void KZPB7setModuleSize(float millimetres)
{
    Settings().moduleSize = millimetres;
}
float KZPB7getMarginX()
{
    return Settings().marginX;
}
void KZPB7setMarginX(float millimetres)
{
    Settings().marginX = millimetres;
}
float KZPB7getMarginY()
{
    return Settings().marginY;
}
void KZPB7setMarginY(float millimetres)
{
    Settings().marginY = millimetres;
}
char* KZPB7getDataToEncode()
{
    return Settings().dataToEncode;
}

void KZPB7setDataToEncode(char* text)
{
    if (text == nullptr)
        return;
    const std::size_t length = strnlen(text, DataBufferSize);
    if (length >= static_cast<std::size_t>(DataBufferSize))
        return;
    // The host may pass the buffer itself, or a pointer into it: move the
    // text (overlap allowed), then clear what lies after its terminator.
    char* const buffer = Settings().dataToEncode;
    std::memmove(buffer, text, length);
    std::memset(buffer + length, 0, DataBufferSize - length);
}

void KZPB7resetToDefaults()
{
    ecc200::ApplyDefaults();
}
int KZPB7getSymbolRows()
{
    return ecc200::LastSymbolDimensions().rows;
}
int KZPB7getSymbolCols()
{
    return ecc200::LastSymbolDimensions().cols;
}

char* KZPB7bitpattern_datamatrix(char* text)
{
    if (text == nullptr)
        return nullptr;
    // Only the first 4096 bytes matter: anything longer is refused unread.
    const std::size_t length = strnlen(text, DataBufferSize + 1);
    if (length > static_cast<std::size_t>(DataBufferSize))
        return nullptr;
    return ecc200::EncodePatternAndRecord(text, static_cast<int>(length));
}

CPlomvar& CPlomvar::operator=(const CPlomvar&)
{
    return *this;
}
