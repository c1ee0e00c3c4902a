#include "cli/verify_image.h"

#include "cli/failure.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace ecc200::cli {

namespace {

// txt and the terminal drawing, read as an image: two pixels a module, the
// least at which zxing-cpp reads a clean drawing as a pure image.
constexpr int ModulesScale = 2;
constexpr unsigned FullAlpha = 255;
constexpr std::uint8_t Light = 255;

// A colour over white, as the luminance a reader sees (ITU-R BT.601 weights).
std::uint8_t Luminance(const Colour& c)
{
    const auto over = [&](unsigned channel) {
        return (channel * c.alpha + FullAlpha * (FullAlpha - c.alpha)) / FullAlpha;
    };
    return static_cast<std::uint8_t>((299 * over(c.red) + 587 * over(c.green) + 114 * over(c.blue)) / 1000);
}

// The page the layout makes, pixel for pixel, in its colours over white.
Grey Drawn(const Symbol& symbol, const Layout& layout)
{
    const Raster raster(symbol, layout);
    Grey image{raster.width(), raster.height(), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const std::uint8_t dark = Luminance(layout.foreground);
    const std::uint8_t light = Luminance(layout.background);
    image.twoLevel = std::min(dark, light) == 0 && std::max(dark, light) == Light;
    const std::size_t width = static_cast<std::size_t>(image.width);
    for (int y = 0; y < image.height; ++y) {
        const std::span row(image.pixels.data() + static_cast<std::size_t>(y) * width, width);
        if (y > 0 && raster.sameAsRowAbove(y)) {
            std::memcpy(row.data(), row.data() - width, width); // most rows: a module is many pixels high
            continue;
        }
        raster.row(y, row);
        for (std::uint8_t& p : row)
            p = p ? dark : light;
    }
    return image;
}

// A 1-bit grey PNG (what the tool writes in black on white) row by row, no
// C++ object in the frame that calls setjmp: false when libpng refuses it.
struct PngBytes {
    std::string_view file;
    std::size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t size)
{
    auto* in = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (size > in->file.size() - in->at)
        png_error(png, "the file ends early");
    std::memcpy(out, in->file.data() + in->at, size);
    in->at += size;
}

bool ReadOneBitPng(png_structp png, png_infop info, std::uint8_t* packed, std::size_t rowBytes, int height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < height; ++y)
        png_read_row(png, packed + static_cast<std::size_t>(y) * rowBytes, nullptr);
    png_read_end(png, info);
    return true;
}

bool PngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height, int& depth, int& type)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    return interlace == PNG_INTERLACE_NONE;
}

// A row of 1-bit pixels, the first in the high bit, as bytes: bit 1 light.
void Expand(const std::uint8_t* packed, std::uint8_t* out, std::size_t width)
{
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 8>, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b)
            for (std::size_t i = 0; i < 8; ++i)
                t[b][i] = (b >> (7 - i) & 1) != 0 ? Light : 0;
        return t;
    }();
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8)
        std::memcpy(out + x, table[packed[x / 8]].data(), 8);
    if (x < width)
        std::memcpy(out + x, table[packed[x / 8]].data(), width - x);
}

std::optional<Grey> FromOneBitPng(std::string_view file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    PngBytes in{file};
    png_set_read_fn(png, &in, ReadPngBytes);
    // The pixels are what is checked; the checksums guard a transfer there was not.
#if defined(PNG_IGNORE_ADLER32)
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    std::optional<Grey> image;
    if (info != nullptr && PngHeader(png, info, width, height, depth, type) && depth == 1 &&
        type == PNG_COLOR_TYPE_GRAY) {
        const std::size_t rowBytes = (width + 7) / 8;
        std::vector<std::uint8_t> packed(rowBytes * height);
        if (ReadOneBitPng(png, info, packed.data(), rowBytes, static_cast<int>(height))) {
            image = Grey{static_cast<int>(width), static_cast<int>(height), {}, true};
            image->pixels.resize(static_cast<std::size_t>(width) * height);
            for (png_uint_32 y = 0; y < height; ++y)
                Expand(&packed[y * rowBytes], image->pixels.data() + static_cast<std::size_t>(y) * width, width);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

// A PNG file's pixels as grey, alpha composed over white.
std::optional<Grey> FromPng(std::string_view file, const Layout& layout)
{
    if (layout.foreground == Black && layout.background == White)
        return FromOneBitPng(file);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0)
        return std::nullopt;
    png.format = PNG_FORMAT_GRAY;
    Grey image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    const png_color white{Light, Light, Light};
    if (png_image_finish_read(&png, &white, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// A PBM file's pixels (P4, or P1 with --plain-pbm): 1 black, 0 white.
std::optional<Grey> FromPbm(std::string_view file)
{
    if (file.size() < 2 || file[0] != 'P' || (file[1] != '4' && file[1] != '1'))
        return std::nullopt;
    const bool plain = file[1] == '1';
    std::size_t at = 2;
    const auto number = [&]() -> int {
        while (at < file.size() && (std::isspace(static_cast<unsigned char>(file[at])) || file[at] == '#'))
            at = file[at] == '#' ? file.find('\n', at) : at + 1;
        int value = 0;
        for (; at < file.size() && std::isdigit(static_cast<unsigned char>(file[at])) && value < (1 << 20); ++at)
            value = value * 10 + (file[at] - '0');
        return value;
    };
    Grey image{number(), number(), {}, true};
    ++at; // the one white space after the height
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), Light);
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 7) / 8;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            bool dark = false;
            if (plain) {
                while (at < file.size() && file[at] != '0' && file[at] != '1')
                    ++at;
                dark = at < file.size() && file[at++] == '1';
            } else {
                const std::size_t byte = at + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8;
                dark = byte < file.size() && (static_cast<unsigned char>(file[byte]) >> (7 - x % 8) & 1) != 0;
            }
            if (dark)
                image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
        }
    return image;
}

// One quarter turn clockwise.
Grey Turn(const Grey& in)
{
    Grey out{in.height, in.width, std::vector<std::uint8_t>(in.pixels.size()), in.twoLevel};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                in.pixels[static_cast<std::size_t>(in.height - 1 - x) * in.width + y];
    return out;
}

// A reader's binarisation: dark (0) under the midpoint of the darkest and
// lightest pixel, light (255) above. Refused under the symbol contrast of
// ISO/IEC 15415's lowest passing grade (20 %), or without a light quiet zone
// of a module (one pixel of rounding given) around the dark pixels, which
// readers need to find the symbol.
void Binarise(Grey& image, int modulesAcross)
{
    constexpr int MinContrastPercent = 20;
    std::uint8_t darkest = 0, lightest = Light; // a two-level image has no other levels to bring to these
    for (std::size_t i = 0; !image.twoLevel && i < image.pixels.size(); ++i) {
        darkest = i == 0 ? image.pixels[i] : std::min(darkest, image.pixels[i]);
        lightest = i == 0 ? image.pixels[i] : std::max(lightest, image.pixels[i]);
    }
    const int contrast = lightest > darkest ? lightest - darkest : 0;
    if (contrast * 100 < MinContrastPercent * Light)
        throw Failure(ExitStatus::Verify, "the symbol does not read back (a contrast of " +
                                              std::to_string(contrast * 100 / Light) + " %, under the " +
                                              std::to_string(MinContrastPercent) + " % readers need); no file written");
    const std::uint8_t threshold = static_cast<std::uint8_t>((darkest + lightest) / 2);
    for (std::size_t i = 0; !image.twoLevel && i < image.pixels.size(); ++i)
        image.pixels[i] = image.pixels[i] <= threshold ? 0 : Light;
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        const auto* first = static_cast<const std::uint8_t*>(std::memchr(row, 0, image.width));
        if (first == nullptr)
            continue;
        const auto* last = static_cast<const std::uint8_t*>(::memrchr(row, 0, image.width));
        left = std::min(left, static_cast<int>(first - row));
        right = std::max(right, static_cast<int>(last - row));
        top = std::min(top, y);
        bottom = y;
    }
    const double module = static_cast<double>(right - left + 1) / modulesAcross;
    std::array<char, 16> size{};
    std::snprintf(size.data(), size.size(), "%.1f", module);
    const int margin = std::min({left, top, image.width - 1 - right, image.height - 1 - bottom});
    if (right < 0 || margin + 1 < module)
        throw Failure(ExitStatus::Verify, "the symbol does not read back (no quiet zone of a module: " +
                                              std::to_string(std::max(margin, 0)) + " pixels for modules of " +
                                              size.data() + "); no file written");
}

} // namespace

Grey Seen(const Symbol& symbol, const Layout& output, Format format, std::string_view file)
{
    std::optional<Grey> image;
    const FormatInfo& info = formatInfo(format);
    if (!file.empty() && format == Format::Png)
        image = FromPng(file, output);
    else if (!file.empty() && format == Format::Pbm)
        image = FromPbm(file);
    else if (info.kind == FormatKind::Modules)
        image =
            Drawn(symbol, Layout{.scale = ModulesScale, .quietZone = output.quietZone, .rotation = output.rotation});
    else
        image = Drawn(symbol, output);
    if (!image)
        throw Failure(ExitStatus::Verify, "the file written cannot be read back as an image; no file written");
    if (info.colours && Luminance(output.foreground) > Luminance(output.background))
        for (std::uint8_t& p : image->pixels)
            p = static_cast<std::uint8_t>(Light - p);
    const int turns = static_cast<int>(output.rotation);
    for (int t = 0; t < (4 - turns) % 4; ++t)
        image = Turn(*image);
    Binarise(*image, symbol.cols);
    return *std::move(image);
}

} // namespace ecc200::cli
