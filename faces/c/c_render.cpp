// The drawing functions of the C API: a raster or an SVG document of a
// symbol, drawn by <ecc200/output.h>, into the caller's buffer or a new one
// released with ecc200_free.
#include "faces/c/c_api.h"
#include "render/pixels.h"
#include <ecc200/options.h>
#include <ecc200/output.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace ecc200 {

namespace {

static_assert(MaxScale == ECC200_MAX_SCALE && MaxQuietZone == ECC200_MAX_QUIET_ZONE);
constexpr unsigned long long MaxImageBytes = 1ULL << 31;

// Whole pixels a module: scale pixels a module side, a quiet zone of
// quietZone modules each side, colours 0xRRGGBBAA.
struct Layout {
    int scale = 1;
    int quietZone = 2;
    std::uint32_t dark = OpaqueBlackRgba;
    std::uint32_t light = OpaqueWhiteRgba;
    bool rgba = false;
};

// A field's value, 0 for the default, else in `range`: the library's message behind the field's name.
std::optional<Error> CheckField(const char* field, int value, IntegerRange range)
{
    if (value == 0)
        return std::nullopt;
    return Named(field, checkInteger(value, range));
}

// The layout of C render options, or the reason (naming the field) they name none.
Result<Layout> LayoutOf(const ecc200_render_options* options) noexcept
{
    try {
        const ecc200_render_options defaults{};
        const ecc200_render_options& in = options ? *options : defaults;
        if (auto bad = CheckField("scale", in.scale, ScaleRange))
            return *bad;
        if (auto bad =
                CheckField("quiet_zone", in.quiet_zone == ECC200_NO_QUIET_ZONE ? 0 : in.quiet_zone, QuietZoneRange))
            return *bad;
        if (auto bad = CheckChoice("format", in.format, ECC200_PIXELS_RGBA, "ECC200_PIXELS_*"))
            return *bad;
        if (auto bad = CheckReserved(in.reserved))
            return *bad;
        Layout layout;
        if (in.scale != 0)
            layout.scale = in.scale;
        if (in.quiet_zone != 0)
            layout.quietZone = in.quiet_zone == ECC200_NO_QUIET_ZONE ? 0 : in.quiet_zone;
        if (in.dark != 0)
            layout.dark = in.dark;
        if (in.light != 0)
            layout.light = in.light;
        layout.rgba = in.format == ECC200_PIXELS_RGBA;
        return layout;
    } catch (const std::bad_alloc&) {
        return Error{ErrorCode::OutOfMemory, "out of memory"};
    }
}

// The raster's shape into *image, or the status that stops the drawing.
ecc200_status Prepare(const ecc200_symbol* symbol, const ecc200_render_options* options, ecc200_image* image,
                      Layout& layout, ecc200_error* error)
{
    if (!symbol || !image)
        return Report(error, ECC200_INVALID_ARGUMENT, symbol ? "image is NULL" : "symbol is NULL");
    const auto chosen = LayoutOf(options);
    if (!chosen)
        return Report(error, chosen.error());
    layout = *chosen;
    const Symbol& s = symbol->symbol;
    // In 64 bits: the largest layout overflows a 32-bit size_t.
    using Wide = unsigned long long;
    const Wide width =
        (static_cast<Wide>(s.cols) + 2 * static_cast<Wide>(layout.quietZone)) * static_cast<Wide>(layout.scale);
    const Wide height =
        (static_cast<Wide>(s.rows) + 2 * static_cast<Wide>(layout.quietZone)) * static_cast<Wide>(layout.scale);
    const Wide stride = width * (layout.rgba ? 4 : 1);
    if (stride * height > MaxImageBytes)
        return Report(error, ECC200_INVALID_OPTION, "the image would be larger than 2 GiB");
    if (width > MaxRasterSide || height > MaxRasterSide || width * height > MaxRasterPixels)
        return Report(
            error, ECC200_INVALID_OPTION,
            "the image would have more pixels a side or in all than a raster may: lower the scale or the quiet zone");
    *image = {static_cast<int>(width), static_cast<int>(height), static_cast<std::size_t>(stride),
              static_cast<std::size_t>(stride * height)};
    return ECC200_OK;
}

// The symbol drawn straight into `pixels` (image.size bytes, of the size
// Prepare gave): grey 0 dark / 255 light, or RGBA bytes of the colours.
ecc200_status Draw(const Symbol& symbol, const Layout& layout, const ecc200_image& image, unsigned char* pixels,
                   ecc200_error* error) noexcept
{
    try {
        const PixelRows rows(ModuleView{symbol.rows, symbol.cols, symbol.modules},
                             PixelLayout{.scale = layout.scale, .quietZone = layout.quietZone});
        if (rows.width() != image.width || rows.height() != image.height)
            return Report(error, ECC200_INVALID_OPTION, "the image is not the size of its layout");
        rows.draw({pixels, image.size}, ImageColours(layout.rgba, layout.dark, layout.light));
    } catch (const std::bad_alloc&) {
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    }
    return ECC200_OK;
}

// The attribute's value in the first element that has it, replaced.
void SetAttribute(std::string& document, const std::string& attribute, const std::string& value)
{
    const std::string key = " " + attribute + "=\"";
    const std::size_t begin = document.find(key);
    if (begin == std::string::npos)
        return;
    const std::size_t first = begin + key.size();
    const std::size_t end = document.find('"', first);
    if (end != std::string::npos)
        document.replace(first, end - first, value);
}

ecc200_status SvgOf(const ecc200_symbol* symbol, const ecc200_render_options* options, size_t* length, std::string& svg,
                    ecc200_error* error) noexcept
{
    if (!symbol || !length)
        return Report(error, ECC200_INVALID_ARGUMENT, symbol ? "length is NULL" : "symbol is NULL");
    const auto layout = LayoutOf(options);
    if (!layout)
        return Report(error, layout.error());
    // Drawn in units of one module (a module of 1 mm), then sized in pixels.
    OutputOptions page;
    page.pixelRule = PixelRule::Kzpb7;
    page.moduleSize = 1;
    page.marginX = page.marginY = static_cast<float>(layout->quietZone);
    page.foreground = colourFromRgba(layout->dark);
    page.background = colourFromRgba(layout->light);
    auto drawn = ecc200::svg(symbol->symbol, page);
    if (!drawn)
        return Report(error, drawn.error());
    try {
        svg = std::move(*drawn);
        const auto pixels = [&](int modules) {
            return std::to_string(static_cast<long long>(modules + 2 * layout->quietZone) * layout->scale);
        };
        SetAttribute(svg, "width", pixels(symbol->symbol.cols));
        SetAttribute(svg, "height", pixels(symbol->symbol.rows));
    } catch (const std::bad_alloc&) {
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    }
    *length = svg.size();
    return ECC200_OK;
}

} // namespace

} // namespace ecc200

using ecc200::Report;

extern "C" {

ecc200_status ecc200_render_raster(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                   unsigned char* buffer, size_t capacity, ecc200_image* image, ecc200_error* error)
{
    ecc200::Layout layout;
    if (const ecc200_status status = ecc200::Prepare(symbol, options, image, layout, error); status != ECC200_OK)
        return status;
    if (!buffer || capacity < image->size)
        return Report(error, ECC200_BUFFER_TOO_SMALL, "the buffer is smaller than the image");
    if (const ecc200_status status = ecc200::Draw(symbol->symbol, layout, *image, buffer, error); status != ECC200_OK)
        return status;
    return Report(error, ECC200_OK, "");
}

ecc200_status ecc200_render_raster_alloc(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                         unsigned char** pixels, ecc200_image* image, ecc200_error* error)
{
    if (!pixels)
        return Report(error, ECC200_INVALID_ARGUMENT, "pixels is NULL");
    *pixels = nullptr;
    ecc200::Layout layout;
    if (const ecc200_status status = ecc200::Prepare(symbol, options, image, layout, error); status != ECC200_OK)
        return status;
    auto* buffer = static_cast<unsigned char*>(std::malloc(image->size));
    if (!buffer)
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    if (const ecc200_status status = ecc200::Draw(symbol->symbol, layout, *image, buffer, error); status != ECC200_OK) {
        std::free(buffer);
        return status;
    }
    *pixels = buffer;
    return Report(error, ECC200_OK, "");
}

ecc200_status ecc200_render_svg(const ecc200_symbol* symbol, const ecc200_render_options* options, char* buffer,
                                size_t capacity, size_t* length, ecc200_error* error)
{
    std::string svg;
    if (const ecc200_status status = ecc200::SvgOf(symbol, options, length, svg, error); status != ECC200_OK)
        return status;
    if (!buffer || capacity <= svg.size())
        return Report(error, ECC200_BUFFER_TOO_SMALL, "the buffer is smaller than the document and its NUL");
    std::memcpy(buffer, svg.c_str(), svg.size() + 1);
    return Report(error, ECC200_OK, "");
}

ecc200_status ecc200_render_svg_alloc(const ecc200_symbol* symbol, const ecc200_render_options* options, char** svg,
                                      size_t* length, ecc200_error* error)
{
    if (!svg)
        return Report(error, ECC200_INVALID_ARGUMENT, "svg is NULL");
    *svg = nullptr;
    std::string document;
    if (const ecc200_status status = ecc200::SvgOf(symbol, options, length, document, error); status != ECC200_OK)
        return status;
    auto* buffer = static_cast<char*>(std::malloc(document.size() + 1));
    if (!buffer)
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    std::memcpy(buffer, document.c_str(), document.size() + 1);
    *svg = buffer;
    return Report(error, ECC200_OK, "");
}

} // extern "C"
