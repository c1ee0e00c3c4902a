// GIF: two colours through giflib, written into memory; a transparent
// colour through a graphics control extension.
#include "output/page.h"
#include "output/print_files.h"

#include <gif_lib.h>

#include <new>
#include <vector>

namespace ecc200 {

namespace {

struct Memory {
    std::string* out;
    bool failed = false;
};

int Write(GifFileType* gif, const GifByteType* data, int size)
{
    auto* m = static_cast<Memory*>(gif->UserData);
    try {
        m->out->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        return size;
    } catch (const std::bad_alloc&) {
        m->failed = true;
        return 0;
    }
}

// The graphics control extension of a transparent colour index.
bool PutTransparency(GifFileType* gif, int index)
{
    GraphicsControlBlock block{};
    block.DisposalMode = DISPOSAL_UNSPECIFIED;
    block.DelayTime = 0;
    block.TransparentColor = index;
    GifByteType bytes[4];
    EGifGCBToExtension(&block, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof bytes, bytes) == GIF_OK;
}

bool WriteImage(GifFileType* gif, const PixelRows& rows, const GifColours& colours)
{
    GifColorType entries[2] = {{colours.light.red, colours.light.green, colours.light.blue},
                               {colours.dark.red, colours.dark.green, colours.dark.blue}};
    ColorMapObject* map = GifMakeMapObject(2, entries);
    if (!map)
        throw std::bad_alloc();
    EGifSetGifVersion(gif, colours.transparent >= 0);
    bool ok = EGifPutScreenDesc(gif, rows.width(), rows.height(), 1, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (ok && colours.transparent >= 0)
        ok = PutTransparency(gif, colours.transparent);
    ok = ok && EGifPutImageDesc(gif, 0, 0, rows.width(), rows.height(), false, nullptr) == GIF_OK;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rows.width()));
    for (int y = 0; ok && y < rows.height(); ++y) {
        if (y == 0 || !rows.sameAsRowAbove(y))
            rows.row(y, pixels); // index 1 dark, 0 light: the row as it is
        ok = EGifPutLine(gif, pixels.data(), rows.width()) == GIF_OK;
    }
    return ok;
}

} // namespace

bool AppendGif(const PixelRows& rows, const GifColours& colours, std::string& out)
{
    const std::size_t start = out.size();
    Memory memory{&out};
    int error = 0;
    GifFileType* gif = EGifOpen(&memory, Write, &error);
    if (!gif)
        throw std::bad_alloc();
    const bool ok = WriteImage(gif, rows, colours);
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    if (memory.failed)
        throw std::bad_alloc();
    if (!ok || !closed) {
        out.resize(start);
        return false;
    }
    return true;
}

// The colours as Prepare lets them through: opaque, or one fully transparent.
std::optional<Error> WriteGif(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    const Colour& dark = options.foreground;
    const Colour& light = options.background;
    const GifColours colours{{dark.red, dark.green, dark.blue},
                             {light.red, light.green, light.blue},
                             light.alpha == 0  ? 0
                             : dark.alpha == 0 ? 1
                                               : -1};
    return WriteRasterFile(Format::Gif, symbol, options, out,
                           [&](const PixelRows& rows, std::string& file) -> std::optional<Error> {
                               if (!AppendGif(rows, colours, file))
                                   return Error{ErrorCode::OutOfMemory, "cannot encode the GIF image (out of memory?)"};
                               return std::nullopt;
                           });
}

} // namespace ecc200
