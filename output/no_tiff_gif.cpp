// TIFF and GIF in a build without libtiff or giflib (the Windows cross
// build, WebAssembly): the rows of the table stay, and refuse with a message.
#include "output/page.h"

namespace ecc200 {

std::optional<Error> WriteTiff(const Symbol&, const OutputOptions&, OutputSink&)
{
    return Invalid("this build has no TIFF files (it was built without libtiff)");
}

std::optional<Error> WriteGif(const Symbol&, const OutputOptions&, OutputSink&)
{
    return Invalid("this build has no GIF files (it was built without giflib)");
}

} // namespace ecc200
