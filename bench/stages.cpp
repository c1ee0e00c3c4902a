#include "stages.h"

#include "rendering.h"

#include "ecc/reed_solomon.h"
#include "encodation/planner.h"
#include "faces/kzpb7/bitmap.h"
#include "sizes/symbol_sizes.h"
#include "symbol/module_map.h"
#include <ecc200/ecc200.h>
#include <ecc200/kzpb7.h>

#include <gdiplus.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace bench {

namespace {

// The output of every stage for one input, made once.
struct Prepared {
    std::vector<std::uint8_t> data; // data codewords before padding
    std::vector<std::uint8_t> all;  // data, padding and check words
    int sizeIndex = -1;
    int rows = 0;
    ecc200::Symbol symbol;
    std::vector<std::uint8_t> scratch; // room for any stage's output
};

const Prepared& PreparedFor(const std::string& bytes)
{
    static std::map<std::string, Prepared> prepared;
    auto [it, added] = prepared.try_emplace(bytes);
    Prepared& p = it->second;
    if (added) {
        const std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ecc200::AppendCodewords(in, p.data, nullptr);
        auto symbol = ecc200::encode(std::string_view(bytes));
        const ecc200::SymbolSize* size = symbol ? ecc200::FindSize(symbol->rows, symbol->cols) : nullptr;
        if (size != nullptr) {
            p.sizeIndex = ecc200::SizeIndex(*size);
            p.symbol = *symbol;
            p.all = symbol->codewords;
            p.rows = symbol->rows;
        }
        p.scratch.reserve(8 * 1024);
    }
    return p;
}

Prepared& Mutable(const std::string& bytes)
{
    return const_cast<Prepared&>(PreparedFor(bytes));
}

int Encodation(const std::string& bytes)
{
    Prepared& p = Mutable(bytes);
    p.scratch.clear();
    const std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return ecc200::AppendCodewords(in, p.scratch, nullptr) ? p.rows : 0;
}

int Padding(const std::string& bytes)
{
    Prepared& p = Mutable(bytes);
    p.scratch.assign(p.data.begin(), p.data.end());
    const int capacity = ecc200::SymbolSizeTable[static_cast<std::size_t>(p.sizeIndex)].dataCapacity;
    return ecc200::PadToCapacity(p.scratch, capacity) ? p.rows : 0;
}

int ReedSolomon(const std::string& bytes)
{
    Prepared& p = Mutable(bytes);
    const ecc200::SymbolSize& size = ecc200::SymbolSizeTable[static_cast<std::size_t>(p.sizeIndex)];
    p.scratch.resize(static_cast<std::size_t>(size.checkWords));
    const std::span<const std::uint8_t> data(p.all.data(), static_cast<std::size_t>(size.dataCapacity));
    return ecc200::WriteCheckWords(data, p.scratch, size.blocks, ecc200::Dm144Order::Iso) ? p.rows : 0;
}

int Placement(const std::string& bytes)
{
    Prepared& p = Mutable(bytes);
    const ecc200::ModuleMap& map = ecc200::ModuleMapFor(p.sizeIndex);
    p.scratch.resize(map.fixed.size());
    ecc200::PlaceCodewords(map, p.all, p.scratch);
    return p.rows;
}

int Rendering(const std::string& bytes)
{
    const Prepared& p = PreparedFor(bytes);
    const bool started = GraphicsStarted();
    std::unique_ptr<Gdiplus::Bitmap> bitmap(ecc200::DrawSymbol(p.symbol, {1.0F, 5.0F, 5.0F}, 300.0F));
    if (!started || bitmap == nullptr || bitmap->GetLastStatus() != Gdiplus::Ok || ReadOut(*bitmap) == 0)
        return 0;
    return p.rows;
}

int Whole(const std::string& bytes)
{
    char* pattern = KZPB7bitpattern_datamatrix(const_cast<char*>(bytes.c_str()));
    if (pattern == nullptr)
        return 0;
    std::free(pattern);
    return KZPB7getSymbolRows();
}

} // namespace

std::vector<Input> StageInputs()
{
    return {{"Datamatrix", "Datamatrix"}, {"3116 digits", std::string(3116, '7')}};
}

const std::vector<Encoder>& Stages()
{
    static const std::vector<Encoder> stages{
        {"encodation", false, Encodation}, {"padding", false, Padding},     {"Reed-Solomon", false, ReedSolomon},
        {"placement", false, Placement},   {"rendering", false, Rendering}, {WholeName, false, Whole},
    };
    return stages;
}

} // namespace bench
