// ZPL, BMP, TIFF and GIF: the library's rasters for printers
// (<ecc200/output.h>), BMP at the depth --depth gives.
#include "cli/failure.h"
#include "cli/outputs/output.h"

namespace ecc200::cli {

void WritePrintRaster(Format format, const Symbol& symbol, const OutputSettings& settings, Sink& sink)
{
    OutputOptions options = settings.layout;
    options.bmpDepth = settings.pngDepth;
    const Result<std::string> file = format == Format::Zpl    ? zpl(symbol, options)
                                     : format == Format::Bmp  ? bmp(symbol, options)
                                     : format == Format::Tiff ? tiff(symbol, options)
                                                              : gif(symbol, options);
    if (!file)
        throw Failure(file.error().code == ErrorCode::OutOfMemory ? ExitStatus::Io : ExitStatus::Usage,
                      file.error().message);
    sink.put(*file);
}

} // namespace ecc200::cli
