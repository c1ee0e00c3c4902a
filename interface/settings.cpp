#include "interface/settings.h"

#include "encodation/symbol_sizes.h"
#include "interface/pipeline.h"

#include <atomic>
#include <new>
#include <vector>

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
    static std::vector<std::uint8_t> kept;
    static constinit std::atomic_flag inUse{};
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(text),
                                              static_cast<std::size_t>(length)};
    Pattern pattern;
    if (!inUse.test_and_set(std::memory_order_acquire)) {
        if (kept.capacity() == 0) {
            try { // room for the largest symbol at once, so that it never grows
                kept.reserve(static_cast<std::size_t>(SquareSizes.back().total()));
            } catch (const std::bad_alloc&) {
            }
        }
        pattern = EncodePattern(bytes, kept);
        inUse.clear(std::memory_order_release);
    } else {
        std::vector<std::uint8_t> own;
        pattern = EncodePattern(bytes, own);
    }
    if (pattern.modules != nullptr)
        lastSymbol = {pattern.rows, pattern.cols};
    return pattern.modules;
}

} // namespace ecc200
