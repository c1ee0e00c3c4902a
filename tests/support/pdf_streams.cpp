#include "support/pdf_streams.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace ecc200::test {

std::string Inflated(std::string_view stream)
{
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         stream.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::vector<std::string> Streams(const std::string& pdf)
{
    std::vector<std::string> out;
    for (std::size_t at = pdf.find("/Length "); at != std::string::npos; at = pdf.find("/Length ", at + 1)) {
        const std::size_t length = std::stoul(pdf.substr(at + 8));
        const std::size_t data = pdf.find("stream\n", at) + 7;
        out.push_back(pdf.substr(data, length));
        EXPECT_EQ(pdf.substr(data + length, 10), "\nendstream");
    }
    return out;
}

std::string PdfContents(const std::string& pdf)
{
    std::string out;
    for (const std::string& stream : Streams(pdf))
        out += Inflated(stream);
    return out;
}

} // namespace ecc200::test
