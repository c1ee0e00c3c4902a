// The drawing functions of the C API: a raster or an SVG document of a
// symbol, into the caller's buffer or a new one released with ecc200_free.
#include "interface/c_api.h"
#include "interface/module_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ecc200 {

namespace {

// The layout of C render options, or the reason they name none.
std::optional<ModuleRaster> LayoutOf(const ecc200_render_options* options, const char*& reason)
{
    const ecc200_render_options defaults{};
    const ecc200_render_options& in = options ? *options : defaults;
    ModuleRaster layout;
    reason = nullptr;
    if (in.scale < 0 || in.scale > MaxScale)
        reason = "scale is outside 1..1000 pixels a module";
    else if (in.quiet_zone < ECC200_NO_QUIET_ZONE || in.quiet_zone > MaxQuietZone)
        reason = "quiet_zone is outside 0..1000 modules";
    else if (in.format != ECC200_PIXELS_GREY && in.format != ECC200_PIXELS_RGBA)
        reason = "format is none of ECC200_PIXELS_*";
    else if (std::any_of(std::begin(in.reserved), std::end(in.reserved), [](int v) { return v != 0; }))
        reason = "reserved fields must be zero";
    if (reason)
        return std::nullopt;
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
}

// The raster's shape into *image, or the status that stops the drawing.
ecc200_status Prepare(const ecc200_symbol* symbol, const ecc200_render_options* options, ecc200_image* image,
                      ModuleRaster& layout, ecc200_error* error)
{
    if (!symbol || !image)
        return Report(error, ECC200_INVALID_ARGUMENT, symbol ? "image is NULL" : "symbol is NULL");
    const char* reason = nullptr;
    const auto chosen = LayoutOf(options, reason);
    if (!chosen)
        return Report(error, ECC200_INVALID_OPTION, reason);
    layout = *chosen;
    const auto shape = RasterShapeOf(symbol->symbol, layout);
    if (!shape)
        return Report(error, ECC200_INVALID_OPTION, "the image would be larger than 2 GiB");
    *image = {shape->width, shape->height, shape->stride, shape->size};
    return ECC200_OK;
}

ecc200_status SvgOf(const ecc200_symbol* symbol, const ecc200_render_options* options, size_t* length, std::string& svg,
                    ecc200_error* error) noexcept
{
    if (!symbol || !length)
        return Report(error, ECC200_INVALID_ARGUMENT, symbol ? "length is NULL" : "symbol is NULL");
    const char* reason = nullptr;
    const auto layout = LayoutOf(options, reason);
    if (!layout)
        return Report(error, ECC200_INVALID_OPTION, reason);
    try {
        svg = ModuleSvg(symbol->symbol, *layout);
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
    ecc200::ModuleRaster layout;
    if (const ecc200_status status = ecc200::Prepare(symbol, options, image, layout, error); status != ECC200_OK)
        return status;
    if (!buffer || capacity < image->size)
        return Report(error, ECC200_BUFFER_TOO_SMALL, "the buffer is smaller than the image");
    ecc200::DrawRaster(symbol->symbol, layout, {buffer, image->size});
    return Report(error, ECC200_OK, "");
}

ecc200_status ecc200_render_raster_alloc(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                         unsigned char** pixels, ecc200_image* image, ecc200_error* error)
{
    if (!pixels)
        return Report(error, ECC200_INVALID_ARGUMENT, "pixels is NULL");
    *pixels = nullptr;
    ecc200::ModuleRaster layout;
    if (const ecc200_status status = ecc200::Prepare(symbol, options, image, layout, error); status != ECC200_OK)
        return status;
    auto* buffer = static_cast<unsigned char*>(std::malloc(image->size));
    if (!buffer)
        return Report(error, ECC200_OUT_OF_MEMORY, "out of memory");
    ecc200::DrawRaster(symbol->symbol, layout, {buffer, image->size});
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
