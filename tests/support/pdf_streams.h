// The page contents of a PDF as this library writes it, for tests that look
// at the operators: Streams(pdf) the data of every stream in the order of the
// file (each /Length checked against its endstream); Inflated(stream) one
// FlateDecode stream inflated by zlib; PdfContents(pdf) every stream
// inflated, joined.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ecc200::test {

std::vector<std::string> Streams(const std::string& pdf);
std::string Inflated(std::string_view stream);
std::string PdfContents(const std::string& pdf);

} // namespace ecc200::test
