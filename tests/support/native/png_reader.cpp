// png_reader TEXT FILE.png...: every file must decode to TEXT with both
// zxing-cpp and libdmtx. Reads the PNG as 8-bit grey with libpng. Exits 0 when
// all do, 1 otherwise, one line per file.
#include "support/test_support.h"

#include <png.h>

#include <cstdio>
#include <string>

namespace {

std::optional<ecc200::test::GreyImage> LoadGrey(const char* path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path))
        return std::nullopt;
    png.format = PNG_FORMAT_GRAY;
    ecc200::test::GreyImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // Transparent pixels (none are expected) compose onto white.
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&png, &white, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_reader TEXT FILE.png...\n");
        return 2;
    }
    const std::string expected = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const auto image = LoadGrey(argv[i]);
        const auto zxing = image ? ecc200::test::ReadWithZxing(*image) : std::nullopt;
        const auto dmtx = image ? ecc200::test::ReadWithDmtx(*image) : std::nullopt;
        const bool ok = zxing == expected && dmtx == expected;
        std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", argv[i],
                    !image ? "not a readable PNG"
                    : ok   ? "both readers agree"
                           : "a reader disagrees");
        failures += !ok;
    }
    return failures == 0 ? 0 : 1;
}
