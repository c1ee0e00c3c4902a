// The process-wide state that the KZPB7 functions promise their hosts: the
// encoder settings and the size of the last symbol built. It lives here and
// nowhere else; the core never sees it. Unguarded by design: hosts call the
// exported functions from one thread at a time.
//
// Settings start at their defaults by static initialisation (and on Windows
// again in DllMain on process attach); SymbolDimensions starts at 0 x 0 and is
// written only when a symbol has actually been built.
#pragma once

#include <ecc200/defaults.h>
#include <ecc200/ecc200.h>

#include <cstddef>

namespace ecc200 {

inline constexpr int DataBufferSize = 4095; // terminator included

struct EncoderSettings {
    float moduleSize = DefaultModuleSize;
    float marginX = DefaultMargin;
    float marginY = DefaultMargin;
    char dataToEncode[DataBufferSize] = {}; // DefaultData, from DefaultSettings()
};

// The settings a host starts with: the defaults of include/ecc200/defaults.h.
constexpr EncoderSettings DefaultSettings()
{
    EncoderSettings settings;
    for (std::size_t i = 0; i < sizeof DefaultData; ++i)
        settings.dataToEncode[i] = DefaultData[i];
    return settings;
}

struct SymbolDimensions {
    int rows = 0;
    int cols = 0;
};

EncoderSettings& Settings();
SymbolDimensions& LastSymbolDimensions();

void ApplyDefaults();

// The interface's own road: EncodeSymbol with the KZPB7 behaviour (tilde
// escapes, ISO order), and the size of a symbol that reached the host
// recorded for KZPB7getSymbolRows/Cols.
std::optional<Symbol> EncodeText(const char* text, int length);
void RecordDimensions(const Symbol& symbol);

// The road of KZPB7bitpattern_datamatrix: EncodePattern, the pattern (null
// when there is none) and its size recorded. Its codewords live on the stack,
// so a call's only allocation is its result.
char* EncodePatternAndRecord(const char* text, int length);

} // namespace ecc200
