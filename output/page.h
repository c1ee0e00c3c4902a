// What every writer of output/ starts from: the options checked, the symbol
// turned as they say, and the page it is drawn on.
//
// PrepareLayout(symbol, options, turned): the layout numbers finite and in
// range, then into `turned` the modules turned clockwise by options.rotation
// (storage holds them when turned) and the layout in pixel terms with the
// margins swapped for a quarter turn, and the page measurable in millimetres.
// CheckRaster: what a raster can draw (modules of at least one pixel, sides
// of 1 .. MaxRasterSide pixels). Prepare(format, ...): the colours the format
// draws, PrepareLayout, then the page of its kind: CheckRaster, or for a
// vector page MinVectorModule, MaxVectorPage and MaxVectorModules. Each gives
// the Error (InvalidOption) with its message, or nothing when all is well.
#pragma once

#include "render/pixels.h"
#include <ecc200/output.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200 {

struct Turned {
    Turned() = default;
    Turned(const Turned&) = delete; // view may point into storage
    Turned& operator=(const Turned&) = delete;
    std::vector<std::uint8_t> storage;
    ModuleView view;
    PixelLayout layout;
    PageGeometry page() const { return PageOf(layout); }
};

std::optional<Error> PrepareLayout(const Symbol& symbol, const OutputOptions& options, Turned& turned);
std::optional<Error> CheckRaster(const Turned& turned);
std::optional<Error> Prepare(Format format, const Symbol& symbol, const OutputOptions& options, Turned& turned);

Error Invalid(std::string message);
// A number for a message, in at most four significant digits ("0.472").
std::string Number(double value);

// An OutputSink that keeps every byte, for the functions that return the file.
class StringSink final : public OutputSink {
  public:
    void put(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The writers of the table of output/formats.cpp, one per format: the checks
// of the format, then the file into `out`. They may throw std::bad_alloc.
std::optional<Error> WritePng(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WritePbm(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteTxt(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteTerminal(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteSvg(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteEps(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WritePostScript(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WritePdf(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteZpl(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteBmp(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteTiff(const Symbol& symbol, const OutputOptions& options, OutputSink& out);
std::optional<Error> WriteGif(const Symbol& symbol, const OutputOptions& options, OutputSink& out);

// A raster file made whole in memory: Prepare(format, ...), then
// append(rows, file) (an std::optional<Error>) writes it, and it goes to `out`
// at once; on an error nothing is put.
template <class Append>
std::optional<Error> WriteRasterFile(Format format, const Symbol& symbol, const OutputOptions& options, OutputSink& out,
                                     Append&& append)
{
    Turned t;
    if (auto bad = Prepare(format, symbol, options, t))
        return bad;
    const PixelRows rows(t.view, t.layout);
    std::string file;
    if (auto bad = append(rows, file))
        return bad;
    out.put(file);
    return std::nullopt;
}

// The one row packer of the one-bit formats (PNG, BMP, TIFF, ZPL): a row of
// width pixels (1 dark, 0 light) as (width + 7) / 8 bytes, the leftmost
// pixel in the top bit, a dark pixel a set bit (or, with lightSet, a light
// one); the unused low bits of the last byte 0.
void PackRow(const std::uint8_t* pixels, int width, std::uint8_t* packed, bool lightSet = false);

// The resolution in whole pixels a metre, at most `limit`, as PNG, BMP and
// TIFF readers take it.
std::uint32_t PixelsPerMetre(float dpi, std::uint32_t limit = 0xFFFFFFFFU);

} // namespace ecc200
