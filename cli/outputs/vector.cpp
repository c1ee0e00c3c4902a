// SVG, EPS, PostScript and PDF: the library's vector pages (<ecc200/output.h>), written
// directly, every edge the millimetre value the raster uses.
#include "cli/failure.h"
#include "cli/outputs/output.h"

namespace ecc200::cli {

void WriteVector(Format format, const Symbol& symbol, const Layout& layout, Sink& sink)
{
    const Result<std::string> page = format == Format::Svg   ? svg(symbol, layout)
                                     : format == Format::Eps ? eps(symbol, layout)
                                     : format == Format::Ps  ? postscript(std::span(&symbol, 1), layout)
                                                             : pdf(symbol, layout);
    if (!page)
        throw Failure(page.error().code == ErrorCode::OutOfMemory ? ExitStatus::Io : ExitStatus::Usage,
                      page.error().message);
    sink.put(*page);
}

} // namespace ecc200::cli
