#include "faces/kzpb7/settings.h"

#include "api/pipeline.h"

namespace ecc200 {

namespace {
// Constant-initialised: in force before any code of the host runs.
constinit EncoderSettings settings = DefaultSettings();
constinit SymbolDimensions lastSymbol{};
} // namespace

EncoderSettings& Settings()
{
    return settings;
}
SymbolDimensions& LastSymbolDimensions()
{
    return lastSymbol;
}

void ApplyDefaults()
{
    settings = DefaultSettings();
}

std::optional<Symbol> EncodeText(const char* text, int length)
{
    // The KZPB7 functions always read tilde escapes and write no macro codewords.
    return EncodeSymbol({reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length)},
                        ExportedOptions, false);
}

void RecordDimensions(const Symbol& symbol)
{
    lastSymbol = {symbol.rows, symbol.cols};
}

char* EncodePatternAndRecord(const char* text, int length)
{
    const Pattern pattern =
        EncodePattern({reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length)});
    if (pattern.modules != nullptr)
        lastSymbol = {pattern.rows, pattern.cols};
    return pattern.modules;
}

} // namespace ecc200
