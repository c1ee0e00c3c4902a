#include "cli/job.h"

#include "cli/encode.h"
#include "cli/failure.h"
#include "cli/io/atomic_file.h"
#include "render/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace ecc200::cli {

Format ResolveFormat(const std::string& output, std::optional<Format> format)
{
    if (format)
        return *format;
    if (output.empty())
        return Format::Terminal;
    if (const auto fromName = formatFromExtension(output))
        return *fromName;
    // Standard output, a device or a pipe has no name to go by: PNG, as image tools write.
    struct stat st {};
    const bool special =
        output == "-" || (::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
    if (special)
        return Format::Png;
    // A name for a descriptor (/dev/stdout into a file) has a name, but not the file's.
    if (NamesADescriptor(output))
        throw Failure(ExitStatus::Usage, "cannot tell the format of '" + output +
                                             "', which stands for a file of another name: give --format (png, svg, "
                                             "eps, ps, pdf, pbm or txt)");
    throw Failure(ExitStatus::Usage,
                  "cannot tell the format of '" + output +
                      "' from its name: end it in .png, .svg, .eps, .ps, .pdf, .pbm, .txt, .zpl, .bmp, .tif, "
                      ".tiff or .gif, or give --format");
}

// A pixel count for a message: three significant digits ("0.472", "1.18e-10").
std::string Approximately(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The bounds of a vector page (<ecc200/output.h>), in the tool's options.
void CheckVectorPage(const Turned& turned, const Layout& l)
{
    const PageGeometry page = turned.page();
    const bool pixels = l.scale > 0;
    const auto mm = [](double v) { return v < 1e6 ? Shortest(static_cast<float>(v)) : Approximately(v); };
    if (!(page.moduleSize >= MinVectorModule))
        throw Failure(ExitStatus::Usage, "a module of " + Approximately(page.moduleSize) + " mm is under the " +
                                             mm(MinVectorModule) + " mm a vector page draws: " +
                                             (pixels ? "lower --dpi or raise --scale" : "raise --module-size"));
    const double width = PageSize(turned.view.cols, page.moduleSize, page.marginX);
    const double height = PageSize(turned.view.rows, page.moduleSize, page.marginY);
    if (width > MaxVectorPage || height > MaxVectorPage)
        throw Failure(ExitStatus::Usage, "the page would be " + mm(width) + " x " + mm(height) + " mm, more than " +
                                             mm(MaxVectorPage) + " mm a side: " +
                                             (pixels ? "raise --dpi, or lower --scale or --quiet-zone"
                                                     : "lower --module-size or the margins"));
    if (std::max(width, height) / page.moduleSize > MaxVectorModules)
        throw Failure(ExitStatus::Usage, "the page would be more than " + std::to_string(MaxVectorModules) +
                                             " modules a side: lower " +
                                             (pixels ? std::string("--quiet-zone") : "--margin-x or --margin-y"));
}

// The library's checks of the layout's numbers and shapes.
void CheckWithLibrary(const Symbol& symbol, const Layout& l)
{
    if (const auto drawn = drawnLayout(symbol, l); !drawn)
        throw Failure(ExitStatus::Usage, drawn.error().message);
}

void CheckPage(const Symbol& symbol, const Layout& l, Format format)
{
    const Turned turned(symbol, l);
    const PageGeometry page = turned.page();
    if (!std::isfinite(PageSize(turned.view.cols, page.moduleSize, page.marginX)) ||
        !std::isfinite(PageSize(turned.view.rows, page.moduleSize, page.marginY)) || !(page.moduleSize > 0))
        throw Failure(ExitStatus::Usage,
                      "the page would be too large for any number: lower --module-size or the margins");
    const FormatInfo& info = formatInfo(format);
    if (info.kind != FormatKind::Modules)
        CheckWithLibrary(symbol, l);
    const bool cmyk = l.foreground.cmyk || l.background.cmyk;
    if (cmyk && format != Format::Eps && format != Format::PostScript && format != Format::Pdf)
        throw Failure(ExitStatus::Usage, std::string(info.name) +
                                             " has no CMYK colours: give them as RRGGBB (CMYK is for eps, ps and pdf)");
    if (!info.colours && (l.foreground != Black || l.background != White))
        throw Failure(ExitStatus::Usage,
                      "this format has no colours: --fg and --bg need png, bmp, gif, svg, eps, ps or pdf");
    const auto opaque = [](const Colour& c) { return c.alpha == 0 || c.alpha == White.alpha; };
    if ((format == Format::Eps || format == Format::PostScript) && !(opaque(l.foreground) && opaque(l.background)))
        throw Failure(ExitStatus::Usage, std::string(format == Format::Eps ? "EPS" : "PostScript") +
                                             " draws only opaque or fully transparent colours (alpha 00 or ff)");
    if (info.kind == FormatKind::Vector)
        CheckVectorPage(turned, l);
    if (info.kind == FormatKind::Modules)
        return;
    if (info.kind == FormatKind::Raster && l.scale == 0 && l.pixelRule == PixelRule::Kzpb7 &&
        (l.inkSpread > 0 || l.dotDiameter > 0))
        throw Failure(ExitStatus::Usage, "ink spread and dots are drawn in whole dots, not under the KZPB7 pixel rule");
    // In whole dots a vector page has whole dots too.
    const bool dots = info.kind == FormatKind::Raster || l.scale > 0 || l.pixelRule == PixelRule::WholeDots;
    const double module = ModulePixels(turned.pixels);
    if (dots && !(module >= 1.0))
        throw Failure(ExitStatus::Usage, "at " + Shortest(l.dpi) + " dpi a module of " + Shortest(l.moduleSize) +
                                             " mm is " + Approximately(module) +
                                             " pixels, under one: raise --dpi or --module-size, or give --scale N "
                                             "(whole pixels a module)");
    if (info.kind != FormatKind::Raster)
        return;
    const PixelSize pixels = turned.imageSize();
    const std::string at = l.scale > 0 ? "at --scale " + std::to_string(l.scale) : "at " + Shortest(l.dpi) + " dpi";
    const std::string lower = l.scale > 0 ? "lower --scale or --quiet-zone" : "lower --dpi or --module-size";
    if (pixels.width < 1 || pixels.height < 1)
        throw Failure(ExitStatus::Usage, at + " the image would be more than " + std::to_string(MaxImageSide) +
                                             " pixels a side: " + lower + " or the margins");
    if (pixels.width > MaxImageSide || pixels.height > MaxImageSide)
        throw Failure(ExitStatus::Usage, at + " the image would be " + std::to_string(pixels.width) + " x " +
                                             std::to_string(pixels.height) + " pixels, more than " +
                                             std::to_string(MaxImageSide) + " a side: " + lower);
}

std::vector<std::string> LayoutWarnings(const Symbol& symbol, const Layout& layout, Format format)
{
    if (formatInfo(format).kind == FormatKind::Modules)
        return {};
    const auto drawn = drawnLayout(symbol, layout);
    return drawn ? drawn->warnings : std::vector<std::string>{};
}

void GiveWarnings(const std::vector<std::string>& warnings, bool werror,
                  const std::function<void(const std::string&)>& warn)
{
    if (werror && !warnings.empty())
        throw Failure(ExitStatus::Data, "warning: " + warnings.front() + " (--werror)");
    for (const std::string& warning : warnings)
        warn(warning);
}

void WriteSymbol(Format format, const Symbol& symbol, const Layout& layout, Sink& sink)
{
    ToolSink out(sink);
    if (const auto bad = write(format, symbol, layout, out))
        throw Failure(StatusOf(*bad), bad->message);
}

std::string DescribeFile(Format format, const Layout& layout)
{
    if (format != Format::Png)
        return "";
    const std::string bits = std::to_string(layout.depth) + "-bit";
    // As <ecc200/output.h> writes PNG: grey in black and white only.
    if (layout.foreground == Black && layout.background == White)
        return "png          " + bits + " grey\n";
    return "png          " + bits +
           " palette of two colours (grey is black on white only; --fg and --bg ask for others)\n";
}

int TerminalColumns(const Symbol& symbol, const Layout& layout)
{
    const bool quarter = static_cast<int>(layout.rotation) % 2 == 1;
    return (quarter ? symbol.rows : symbol.cols) + 2 * layout.quietZone;
}

void WriteOutput(const std::string& path, Format format, const Symbol& symbol, const Layout& layout, Sync sync)
{
    OutputFile file(path, sync);
    WriteSymbol(format, symbol, layout, file.sink());
    file.commit();
}

} // namespace ecc200::cli
