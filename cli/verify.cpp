#include "cli/verify.h"

#include "cli/failure.h"
#include "cli/verify_readers.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int LargestSide = 144;
// The drawing zxing-cpp reads: two pixels a module and a one-module quiet
// zone, the least at which it reads a clean drawing as a pure image.
constexpr int VerifyScale = 2;
constexpr int VerifyQuietZone = 1;
constexpr unsigned FullAlpha = 255;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 0 black, 255 white
};

// A colour over white, as the luminance a reader sees (ITU-R BT.601 weights).
std::uint8_t Luminance(const Colour& c)
{
    const auto over = [&](unsigned channel) {
        return (channel * c.alpha + FullAlpha * (FullAlpha - c.alpha)) / FullAlpha;
    };
    return static_cast<std::uint8_t>((299 * over(c.red) + 587 * over(c.green) + 114 * over(c.blue)) / 1000);
}

Grey FromRaster(const Raster& raster, const Layout& layout)
{
    Grey image{raster.width(), raster.height(), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    const std::uint8_t dark = Luminance(layout.foreground);
    const std::uint8_t light = Luminance(layout.background);
    for (int y = 0; y < image.height; ++y) {
        const std::span row(image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                            static_cast<std::size_t>(image.width));
        raster.row(y, row);
        for (std::uint8_t& p : row)
            p = p ? dark : light;
    }
    return image;
}

// The symbol in the output's colours (PBM, txt and the terminal: black on
// white), upright, at VerifyScale pixels a module.
Layout VerifiedLayout(const Layout& output, Format format)
{
    Layout layout{.scale = VerifyScale, .quietZone = VerifyQuietZone};
    if (formatInfo(format).colours) {
        layout.foreground = output.foreground;
        layout.background = output.background;
    }
    return layout;
}

#if defined(ECC200_VERIFY_MODULE)
// The module's path: beside the tool (the build tree), else where the install
// puts it, relative to the tool's folder (ECC200_VERIFY_MODULE, from bin/ to
// lib/ecc200/ecc200-verify.so or its like).
std::vector<std::string> ModuleCandidates()
{
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        return {};
    std::string folder(self.data(), static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    return {folder + "ecc200-verify.so", folder + ECC200_VERIFY_MODULE};
}

const VerifyReaders* FromModule(const std::string& path, std::string& why)
{
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        why = error != nullptr ? error : path;
        return nullptr;
    }
    using Entry = const VerifyReaders* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, VerifyReadersEntry));
    const VerifyReaders* readers = entry != nullptr ? entry() : nullptr;
    if (readers == nullptr || readers->layout != VerifyReadersLayout ||
        std::strcmp(readers->version, ECC200_VERSION_STRING) != 0) {
        why = path + " is not the readers' module of ecc200 " ECC200_VERSION_STRING;
        ::dlclose(module);
        return nullptr;
    }
    return readers; // loaded for good
}
#endif

// The readers, found once: those of a program that links the module itself
// (the tests), else the module loaded from ModuleCandidates. Failure(Usage)
// when there are none.
const VerifyReaders& LoadedReaders()
{
    static const VerifyReaders* const readers = [] {
#if defined(ECC200_VERIFY_MODULE)
        using Entry = const VerifyReaders* (*)();
        if (const auto linked = reinterpret_cast<Entry>(::dlsym(RTLD_DEFAULT, VerifyReadersEntry)))
            return linked();
        std::string whys;
        for (const std::string& path : ModuleCandidates()) {
            std::string why;
            if (const VerifyReaders* loaded = FromModule(path, why))
                return loaded;
            whys += (whys.empty() ? "" : "; ") + why;
        }
        throw Failure(ExitStatus::Usage, "--verify: cannot load the readers' module ecc200-verify.so (" +
                                             (whys.empty() ? "the tool's own path is unknown" : whys) + ")");
#else
        throw Failure(ExitStatus::Usage, "--verify is not in this build of ecc200: it needs zxing-cpp and libdmtx "
                                         "when ecc200 is built");
#endif
        return static_cast<const VerifyReaders*>(nullptr);
    }();
    return *readers;
}

std::string WhatWasRead(const std::optional<std::string>& text, std::string_view expected, const char* nothing)
{
    if (!text)
        return nothing;
    return "read " + std::to_string(text->size()) + " bytes" +
           (text->size() == expected.size() ? " that differ" : " instead of " + std::to_string(expected.size()));
}

} // namespace

void RequireReaders()
{
    LoadedReaders();
}

void Verify(const Symbol& symbol, std::string_view expected, const Layout& output, Format format, Dm144Order order)
{
    const VerifyReaders& readers = LoadedReaders();
    const Layout layout = VerifiedLayout(output, format);
    const Grey image = FromRaster(Raster(symbol, layout), layout);
    const bool largest = symbol.rows == LargestSide;
    std::string failures;
    if (!largest || order == Dm144Order::Industry) {
        if (const auto text = readers.zxing({image.pixels.data(), image.width, image.height}); text != expected)
            failures += "zxing-cpp " + WhatWasRead(text, expected, "found no symbol");
    }
    // libdmtx reads no DMRE size (ISO/IEC 21471): zxing-cpp alone checks those.
    if (!symbol.dmre && (!largest || order == Dm144Order::Iso)) {
        if (const auto text = readers.dmtx(symbol); text != expected)
            failures += (failures.empty() ? "" : ", ") + std::string("libdmtx ") +
                        WhatWasRead(text, expected, "decoded nothing");
    }
    if (!failures.empty())
        throw Failure(ExitStatus::Verify, "the symbol does not read back (" + failures + "); no file written");
}

} // namespace ecc200::cli
