#include "cli/job.h"

#include "cli/atomic_file.h"
#include "cli/failure.h"
#include "render/layout.h"

#include <cmath>
#include <sys/stat.h>

namespace ecc200::cli {

Format ResolveFormat(const std::string& output, std::optional<Format> format)
{
    if (format)
        return *format;
    if (output.empty())
        return Format::Terminal;
    if (const auto fromName = FormatFromExtension(output))
        return *fromName;
    // Standard output, a device or a pipe has no name to go by: PNG, as image tools write.
    struct stat st {};
    const bool special =
        output == "-" || (::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
    if (special)
        return Format::Png;
    throw Failure(ExitStatus::Usage, "cannot tell the format of '" + output +
                                         "' from its name: end it in .png, .svg, .pbm or .txt, or give --format");
}

void CheckPage(const Symbol& symbol, const OutputSettings& settings, Format format)
{
    const Layout& l = settings.layout;
    if (!std::isfinite(PageSize(symbol.cols, l.moduleSize, l.marginX)) ||
        !std::isfinite(PageSize(symbol.rows, l.moduleSize, l.marginY)))
        throw Failure(ExitStatus::Usage,
                      "the page would be too large for any number: lower --module-size or the margins");
    if (!IsRaster(format))
        return;
    const PixelSize pixels = BitmapPixelSize(l.dpi, l.moduleSize, l.marginX, l.marginY, symbol.rows, symbol.cols);
    const std::string size = "at " + Shortest(l.dpi) + " dpi the image would be " + std::to_string(pixels.width) +
                             " x " + std::to_string(pixels.height) + " pixels";
    if (pixels.width < 1 || pixels.height < 1) {
        // No pixels counted also when there are too many to count in an int.
        const double wide = MillimetresToPixels(PageSize(symbol.cols, l.moduleSize, l.marginX), l.dpi);
        const double high = MillimetresToPixels(PageSize(symbol.rows, l.moduleSize, l.marginY), l.dpi);
        if (wide >= 1 && high >= 1)
            throw Failure(ExitStatus::Usage, "at " + Shortest(l.dpi) + " dpi the image would be more than " +
                                                 std::to_string(MaxImageSide) +
                                                 " pixels a side: lower --dpi, --module-size or the margins");
        throw Failure(ExitStatus::Usage, size + ": raise --dpi or --module-size");
    }
    if (pixels.width > MaxImageSide || pixels.height > MaxImageSide)
        throw Failure(ExitStatus::Usage,
                      size + ", more than " + std::to_string(MaxImageSide) + " a side: lower --dpi or --module-size");
}

void WriteOutput(const std::string& path, Format format, const Symbol& symbol, const OutputSettings& settings,
                 Sync sync)
{
    OutputFile file(path, sync);
    WriteSymbol(format, symbol, settings, file.sink());
    file.commit();
}

} // namespace ecc200::cli
