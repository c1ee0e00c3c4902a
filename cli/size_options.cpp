/*
 * Turns the text of the size options into checked values in EncodeSettings. AddSizeOptions binds
 * the fields of a SizeGiven to the command-line parser, and ApplySizeOptions must run after the
 * parse has filled them. Each size given passes through Checked and ParseDimensions, then an
 * encode of empty input tests the combination. Checked and SizeNames walk the same symbolSizes()
 * table, so what --size accepts and what its message lists agree.
 */
#include "cli/size_options.h"

#include "cli/failure.h"

#include <charconv>

namespace ecc200::cli {

namespace {

std::string Name(Dimensions d)
{
    return std::to_string(d.rows) + "x" + std::to_string(d.cols);
}

// "16x48" (or "16X48") -> {16, 48}; no value for anything else.
std::optional<Dimensions> ParseDimensions(const std::string& text)
{
    Dimensions d;
    const char* end = text.data() + text.size();
    const auto rows = std::from_chars(text.data(), end, d.rows);
    // The number ends at the first non-digit, where the separator must be; testing for end first
    // keeps a bare "16" from being read past its last character.
    if (rows.ec != std::errc() || rows.ptr == end || (*rows.ptr != 'x' && *rows.ptr != 'X'))
        return std::nullopt;
    const auto cols = std::from_chars(rows.ptr + 1, end, d.cols);
    // from_chars accepts a minus sign, so "-16x48" parses and only the sign test refuses it;
    // "16x48a" stops short of end.
    if (cols.ec != std::errc() || cols.ptr != end || d.rows <= 0 || d.cols <= 0)
        return std::nullopt;
    return d;
}

// With exact false any positive pair passes, so a lower bound such as 11x11 need not be a real
// size, and dmre plays no part.
Dimensions Checked(const char* option, const std::string& text, bool exact, bool dmre)
{
    const auto d = ParseDimensions(text);
    if (!d)
        throw Failure(ExitStatus::Usage, std::string(option) + " takes ROWSxCOLUMNS such as 16x48, not '" + text + "'");
    if (!exact)
        return *d;
    for (const SizeInfo& info : symbolSizes()) {
        if (info.size != *d)
            continue;
        if (info.dmre && !dmre)
            throw Failure(ExitStatus::Usage, std::string(option) + " " + Name(*d) +
                                                 " is a DMRE size (ISO/IEC 21471): add --dmre to allow it");
        return *d;
    }
    throw Failure(ExitStatus::Usage,
                  std::string(option) + " " + text + " is not a Data Matrix size; the sizes are " + SizeNames());
}

} // namespace

std::string SizeNames()
{
    std::string squares, rectangles, dmre;
    for (const SizeInfo& info : symbolSizes()) {
        // The dmre test comes first, so a DMRE size is never listed among the plain rectangles.
        std::string& list = info.dmre ? dmre : info.size.rows == info.size.cols ? squares : rectangles;
        list += (list.empty() ? "" : " ") + Name(info.size);
    }
    return squares + "; rectangles " + rectangles + "; with --dmre " + dmre;
}

// The parser keeps references to the fields of given, which must therefore outlive the parsing.
void AddSizeOptions(CLI::App& app, SizeGiven& given)
{
    const char* sizes = "Size (ROWSxCOLUMNS in modules)";
    auto* exact = app.add_option("--size", given.size, "Exactly this size, e.g. 16x48; the data must fit it")
                      ->type_name("RxC")
                      ->group(sizes);
    app.add_option("--min-size", given.minSize, "The smallest allowed size at least this large")
        ->type_name("RxC")
        ->excludes(exact)
        ->group(sizes);
    app.add_option("--shape", given.shape, "square (default), rect, or any: the smallest by area")
        ->check(CLI::IsMember({"square", "rect", "any"}))
        ->group(sizes);
    app.add_flag("--dmre", given.dmre, "Also the DMRE rectangles of ISO/IEC 21471 (not every reader reads them)")
        ->group(sizes);
}

void ApplySizeOptions(const SizeGiven& given, EncodeSettings& settings)
{
    settings.shape = given.shape == "rect" ? Shape::Rectangle : given.shape == "any" ? Shape::Any : Shape::Square;
    settings.dmre = given.dmre;
    // An empty string means the option was not given, and the setting keeps the value it had.
    if (!given.size.empty())
        settings.size = Checked("--size", given.size, true, given.dmre);
    if (!given.minSize.empty())
        settings.minSize = Checked("--min-size", given.minSize, false, given.dmre);
    // Options that allow no size at all are a usage error before any data
    // are read (in a batch, not once per line): no data fit everywhere else.
    const auto probe = encode(
        "", {.shape = settings.shape, .dmre = settings.dmre, .size = settings.size, .minSize = settings.minSize});
    if (!probe && (probe.error().code == ErrorCode::InvalidSize || probe.error().code == ErrorCode::InvalidOption))
        throw Failure(ExitStatus::Usage, "--min-size " + given.minSize + ": " + probe.error().message);
}

} // namespace ecc200::cli
