// TIFF: one page of one bit a pixel, CCITT Group 4 (T.6), through libtiff
// writing into memory. Errors come back through the options' handler of
// this one file (libtiff 4.5), so nothing is global and nothing is printed.
#include "output/page.h"
#include "output/print_files.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

namespace ecc200 {

namespace {

constexpr int BitsPerByte = 8;

// The file in memory, as libtiff reads, writes and seeks it.
struct Memory {
    std::string bytes;
    std::uint64_t at = 0;
    bool failed = false; // out of memory, or libtiff reported an error
};

Memory& Of(thandle_t handle)
{
    return *static_cast<Memory*>(handle);
}

tmsize_t Read(thandle_t handle, void* data, tmsize_t size)
{
    Memory& m = Of(handle);
    if (m.at >= m.bytes.size() || size <= 0)
        return 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), m.bytes.size() - m.at);
    std::memcpy(data, m.bytes.data() + m.at, n);
    m.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t Write(thandle_t handle, void* data, tmsize_t size)
{
    Memory& m = Of(handle);
    try {
        const std::uint64_t end = m.at + static_cast<std::uint64_t>(size);
        if (end > m.bytes.size())
            m.bytes.resize(end);
        std::memcpy(m.bytes.data() + m.at, data, static_cast<std::size_t>(size));
        m.at = end;
        return size;
    } catch (const std::bad_alloc&) {
        m.failed = true;
        return -1;
    }
}

toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    Memory& m = Of(handle);
    const std::uint64_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? m.bytes.size() : 0;
    m.at = base + offset;
    return m.at;
}

int Close(thandle_t)
{
    return 0;
}

toff_t Size(thandle_t handle)
{
    return Of(handle).bytes.size();
}

int Map(thandle_t, void**, toff_t*)
{
    return 0;
}

void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<Memory*>(user)->failed = true;
    return 1; // handled: nothing printed
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

bool WriteImage(TIFF* tiff, const PixelRows& rows, float dpi)
{
    const auto width = static_cast<std::uint32_t>(rows.width());
    const auto height = static_cast<std::uint32_t>(rows.height());
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) && // a set bit is black
              TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height) &&
              TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(dpi)) &&
              TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(dpi)) &&
              TIFFSetField(tiff, TIFFTAG_SOFTWARE, "ecc200");
    std::vector<std::uint8_t> pixels(width);
    std::vector<std::uint8_t> packed((width + BitsPerByte - 1) / BitsPerByte);
    for (std::uint32_t y = 0; ok && y < height; ++y) {
        if (y == 0 || !rows.sameAsRowAbove(static_cast<int>(y))) {
            rows.row(static_cast<int>(y), pixels);
            PackRow(pixels.data(), rows.width(), packed.data());
        }
        ok = TIFFWriteScanline(tiff, packed.data(), y, 0) == 1;
    }
    return ok && TIFFWriteDirectory(tiff) == 1;
}

} // namespace

bool AppendTiff(const PixelRows& rows, float dpi, std::string& out)
{
    Memory memory;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &memory);
    TIFF* tiff = TIFFClientOpenExt("ecc200", "w", &memory, Read, Write, Seek, Close, Size, Map, Unmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;
    const bool ok = WriteImage(tiff, rows, dpi);
    TIFFClose(tiff);
    if (!ok || memory.failed)
        return false;
    out += memory.bytes;
    return true;
}

std::optional<Error> WriteTiff(const Symbol& symbol, const OutputOptions& options, OutputSink& out)
{
    return WriteRasterFile(
        Format::Tiff, symbol, options, out, [&](const PixelRows& rows, std::string& file) -> std::optional<Error> {
            if (!AppendTiff(rows, options.dpi, file))
                return Error{ErrorCode::OutOfMemory, "cannot encode the TIFF image (out of memory?)"};
            return std::nullopt;
        });
}

} // namespace ecc200
