#include "interface/settings.h"

#include "interface/pipeline.h"


namespace ecc200 {

namespace {
// Constant-initialised: in force before any code of the host runs.
constinit EncoderSettings settings = DefaultSettings();
constinit SymbolDimensions lastSymbol{};
}  // namespace

EncoderSettings& Settings() { return settings; }
SymbolDimensions& LastSymbolDimensions() { return lastSymbol; }

void ApplyDefaults()
{
    settings = DefaultSettings();
}

std::optional<Symbol> EncodeText(const char* text, int length)
{
    // The KZPB7 functions always read tilde escapes and write no macro codewords.
    return EncodeSymbol({reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length)},
                        {.tildeEscapes = true, .macros = false}, false);
}

void RecordDimensions(const Symbol& symbol) { lastSymbol = {symbol.rows, symbol.cols}; }

}  // namespace ecc200
