#include "cli/options.h"

#include "cli/failure.h"
#include "cli/help.h"
#include "cli/io/standard_streams.h"
#include <ecc200/options.h>

#include <CLI/CLI.hpp>
#include <ecc200/version.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr IntegerRange ZeroPadRange{0, 20};
constexpr IntegerRange JobsRange{1, 1024};
constexpr IntegerRange DepthRange{1, 8};
constexpr IntegerRange LineRange{1, std::numeric_limits<int>::max()};

// The text of every option a parser of <ecc200/options.h> reads, as given;
// the rest go straight into Options.
struct Given {
    std::optional<std::string> moduleSize, marginX, marginY, dpi;
    std::optional<std::string> scale, quietZone, foreground, background, rotate, depth;
    std::optional<std::string> shape, size, minSize, encodation, dm144;
    std::optional<std::string> eci, structuredAppend, fileId, zeroPad, jobs, resumeFrom;
    std::optional<std::string> pixelRule, inkSpread, dots;
    std::optional<std::string> dataOption; // -d
    std::string format;
    std::string colour = "auto";
    bool noTilde = false;
    bool noGs1Validation = false;
    bool noMacros = false;
};

// The value of an option by its parser; a failure is a usage error that
// names the option: "--eci: '0x10' is not a whole number in decimal digits".
template <class T, class Parse>
void Read(const char* option, const std::optional<std::string>& text, T& target, Parse&& parse)
{
    if (!text)
        return;
    const auto value = parse(*text);
    if (!value)
        throw Failure(ExitStatus::Usage, std::string(option) + ": " + value.error().message);
    target = *value;
}

void ReadInteger(const char* option, const std::optional<std::string>& text, int& target, IntegerRange range)
{
    Read(option, text, target, [&](std::string_view t) { return parseInteger(t, range); });
}

void ReadDecimal(const char* option, const std::optional<std::string>& text, float& target, DecimalRange range)
{
    Read(option, text, target, [&](std::string_view t) { return parseDecimal(t, range); });
}

void ReadLength(const char* option, const std::optional<std::string>& text, float& target, DecimalRange range)
{
    Read(option, text, target, [&](std::string_view t) { return parseLength(t, range); });
}

// The module in millimetres as drawn: in whole dots the nearest whole number
// of dots at the resolution (so that a quiet zone of M modules is M modules
// of dots), else as given.
double DrawnModule(const Layout& layout)
{
    constexpr double MillimetresPerInch = 25.4;
    if (layout.pixelRule == PixelRule::Kzpb7)
        return layout.moduleSize;
    const double dots =
        std::max(1.0, std::round(layout.moduleSize * static_cast<double>(layout.dpi) / MillimetresPerInch));
    return dots * MillimetresPerInch / static_cast<double>(layout.dpi);
}

// Extra words on the command line: an unknown option is named; data are not
// repeated (they may be long, or private).
[[noreturn]] void ThrowExtras(const std::vector<std::string>& extras)
{
    for (const std::string& word : extras)
        if (word.size() > 1 && word[0] == '-' && word != "--")
            throw Failure(ExitStatus::Usage,
                          "unknown option " + word.substr(0, word.find('=')) + " (see ecc200 --help)");
    throw Failure(ExitStatus::Usage,
                  "more than one DATA argument: quote data with spaces as one argument (see ecc200 --help)");
}

// A default as the help shows it: "1.0", "300".
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return {buffer, result.ptr};
}

// The library's format names, as --format takes them.
std::vector<std::string> FormatNames()
{
    std::vector<std::string> names;
    for (const FormatInfo& info : formats())
        names.emplace_back(info.name);
    return names;
}

// "ascii, c40, text, x12, edifact, base256"
std::string ForcedSchemes()
{
    std::string out;
    for (const auto& row : SchemeNames)
        out += (out.empty() ? "" : ", ") + std::string(row.name);
    return out;
}

// An empty name (an unset shell variable, most often) is a mistake, never "not given".
const CLI::Validator
    NonEmptyName([](std::string& text) { return text.empty() ? std::string("the file name is empty") : std::string(); },
                 "");

// GS1, ECI, reader programming, macros and structured append.
// --verify compares what the readers give back with the bytes carried, which
// GS1, ECI and structured append symbols do not give back as such.
void AddMessageOptions(CLI::App& app, Options& o, Given& n)
{
    const char* group = "GS1 and message";
    auto* gs1 = app.add_flag("--gs1", o.encoding.options.gs1,
                             "GS1 element strings: [01]...[10]..., (01)...(10)... or raw with GS between; "
                             "checked against the GS1 Barcode Syntax Dictionary")
                    ->excludes("--verify")
                    ->group(group);
    app.add_flag("--no-gs1-validation", n.noGs1Validation, "GS1: encode element strings the dictionary does not know")
        ->needs(gs1)
        ->group(group);
    auto* eci = app.add_option("--eci", n.eci, "ECI designator N (0-999999) before the data, e.g. 26 for UTF-8")
                    ->type_name("N")
                    ->excludes("--verify")
                    ->group(group);
    app.add_flag("--utf8", o.encoding.utf8, "The data are UTF-8 text: ECI 26, and checked to be UTF-8 (RFC 3629)")
        ->excludes(eci)
        ->excludes("--verify")
        ->group(group);
    app.add_flag("--reader-programming", o.encoding.options.readerProgramming,
                 "A reader programming symbol (codeword 234 first)")
        ->excludes(gs1)
        ->excludes("--verify")
        ->group(group);
    app.add_flag("--no-macros", n.noMacros, "Write [)>RS05GS/[)>RS06GS ... RS EOT as they stand, not as a macro")
        ->group(group);
    auto* append = app.add_option("--structured-append", n.structuredAppend,
                                  "Split the data over N symbols (2-16; 0: as few as needed), written to "
                                  "the -o pattern with {n}")
                       ->type_name("N")
                       ->excludes("--verify")
                       ->group(group);
    app.add_option("--file-id", n.fileId, "Structured append: the set's file identification (1-64516)")
        ->type_name("ID")
        ->needs(append)
        ->group(group);
}

void AddSizeOptions(CLI::App& app, Options& o, Given& n)
{
    const char* sizes = "Size (ROWSxCOLUMNS in modules)";
    auto* exact =
        app.add_option("--size", n.size, "Exactly this size, e.g. 16x48; the data must fit it")->type_name("RxC");
    exact->group(sizes);
    app.add_option("--min-size", n.minSize, "The smallest allowed size at least this large")
        ->type_name("RxC")
        ->excludes(exact)
        ->group(sizes);
    app.add_option("--shape", n.shape, "square (default), rect, or any: the smallest by area")->group(sizes);
    app.add_flag("--dmre", o.encoding.options.dmre,
                 "Also the DMRE rectangles of ISO/IEC 21471 (not every reader reads them)")
        ->group(sizes);
}

void AddInputOptions(CLI::App& app, Options& o, Given& n)
{
    app.add_option("DATA", o.data, "The data to encode, byte for byte (else -d, -i or standard input)");
    app.add_option("-d,--data", n.dataOption, "The data to encode, as DATA")->type_name("DATA")->excludes("DATA");
    app.add_option("-i,--input", o.inputFile, "Read the data from FILE (- for standard input), byte for byte")
        ->type_name("FILE")
        ->check(NonEmptyName)
        ->excludes("DATA")
        ->excludes("--data");
    app.add_flag("--tilde", o.encoding.options.tildeEscapes,
                 "Read ~ddd as the byte ddd (000-127), as the KZPB7 functions do");
    app.add_flag("--no-tilde", n.noTilde, "Encode every byte as it stands (the default)")->excludes("--tilde");
    app.add_flag("--allow-empty", o.allowEmpty, "Encode empty data (else an error)");
    app.add_option("-o,--output", o.output, "Write to FILE (- for standard output); the format from its extension")
        ->type_name("FILE")
        ->check(NonEmptyName);
    app.add_option("-f,--format", n.format,
                   "Output format: png, svg, eps, ps, pdf, pbm, txt, terminal, zpl, bmp, tiff or gif")
        ->check(CLI::IsMember(FormatNames()));
    app.add_flag("--info", o.info, "Print the symbol's size, shape, codewords, segments and check-word blocks");
    app.add_option("-e,--encodation", n.encodation,
                   "standard (default, as the library's KZPB7 functions), optimal (the smallest symbol), "
                   "or one scheme forced: " +
                       ForcedSchemes())
        ->type_name("NAME");
    app.add_flag("--verify", o.verify,
                 "Decode every symbol written (zxing-cpp, libdmtx) and keep no file that does not read back");
    app.add_option("--color", n.colour, "Terminal drawing in colour: auto (when a terminal), always, never")
        ->check(CLI::IsMember({"auto", "always", "never"}));
}

void AddLayoutOptions(CLI::App& app, Given& n)
{
    const char* layout = "Layout (millimetres, as the library)";
    struct NumberOption {
        const char* name;
        std::optional<std::string> Given::*text;
        const char* help;
        double value; // the default, in the help
        int decimals;
        const char* type;
    };
    const NumberOption numbers[] = {
        {"--module-size", &Given::moduleSize, "Side of one module: 0.33, 0.33mm, 13mil or 0.013in", DefaultModuleSize,
         1, "LENGTH"},
        {"--margin-x", &Given::marginX, "Light margin left and right, a length", DefaultMargin, 1, "LENGTH"},
        {"--margin-y", &Given::marginY, "Light margin top and bottom, a length", DefaultMargin, 1, "LENGTH"},
        {"--dpi", &Given::dpi, "Resolution: 300, 300dpi or 12dpmm", DefaultDpi, 0, "RES"},
    };
    for (const NumberOption& number : numbers)
        app.add_option(number.name, n.*number.text,
                       std::string(number.help) + " (default " + Fixed(number.value, number.decimals) + ")")
            ->type_name(number.type)
            ->group(layout);
    app.add_option("--pixel-rule", n.pixelRule,
                   "whole (default): every module and margin whole dots at --dpi; kzpb7: exactly as "
                   "KZPB7createCode draws (modules may differ by a dot)")
        ->type_name("RULE")
        ->group(layout);
    app.add_option("--ink-spread", n.inkSpread,
                   "Draw dark areas smaller by F of a module at each edge toward light (0 <= F < 0.5)")
        ->type_name("F")
        ->group(layout);
    app.add_option("--dots", n.dots, "Each dark module a disc of D modules across (0 < D <= 1, default 0.8)")
        ->expected(0, 1)
        ->type_name("[D]")
        ->group(layout);
    app.add_option("--dm144", n.dm144, "Check-word order of 144 x 144 symbols: iso (default) or industry")
        ->group(layout);
    const char* pixels = "Whole pixels and the page";
    auto* scale = app.add_option("--scale", n.scale, "Raster: N whole pixels a module (the quiet zone in modules)")
                      ->type_name("N")
                      ->group(pixels);
    app.add_option("--quiet-zone", n.quietZone, "Light modules each side (default 2 with --scale and on the terminal)")
        ->type_name("M")
        ->group(pixels)
        ->excludes("--margin-x")
        ->excludes("--margin-y");
    scale->excludes("--module-size")->excludes("--margin-x")->excludes("--margin-y");
    app.add_option("--fg", n.foreground,
                   "Colour of the dark modules, RRGGBB[AA] or C,M,Y,K (percent: EPS, PS, PDF) (default 000000)")
        ->type_name("COLOUR")
        ->group(pixels);
    app.add_option("--bg", n.background, "Colour of the rest, RRGGBB[AA] or C,M,Y,K; 00 alpha: transparent")
        ->type_name("COLOUR")
        ->group(pixels);
    app.add_option("--rotate", n.rotate, "Turn the page clockwise: 0, 90, 180 or 270 degrees")
        ->type_name("DEG")
        ->group(pixels);
}

void AddOutputOptions(CLI::App& app, Options& o, Given& n)
{
    const char* formats = "Formats";
    app.add_option("--depth", n.depth, "PNG and BMP: 1-bit (default) or 8-bit greyscale")
        ->type_name("1|8")
        ->group(formats);
    app.add_flag("--plain", o.layout.plainPbm, "PBM: plain P1 instead of binary P4")->group(formats);
}

void AddBatchOptions(CLI::App& app, Options& o, Given& n)
{
    const char* batch = "Batch";
    auto* list = app.add_option("--batch", o.batchFile, "One symbol per line of FILE (- for standard input)")
                     ->type_name("FILE")
                     ->check(NonEmptyName)
                     ->group(batch)
                     ->excludes("DATA")
                     ->excludes("--data")
                     ->excludes("--input")
                     ->excludes("--info")
                     ->excludes("--structured-append");
    app.add_flag("-0,--null", o.nulSeparated, "Batch: inputs separated by NUL bytes, not lines")
        ->needs(list)
        ->group(batch);
    app.add_option("--zero-pad", n.zeroPad, "Batch: write {n} with at least W digits")
        ->type_name("W")
        ->needs(list)
        ->group(batch);
    app.add_flag("--fail-fast", o.failFast, "Batch: stop at the first input that fails")->needs(list)->group(batch);
    app.add_flag("--skip-blank", o.skipBlank, "Batch: skip empty lines (else each is a failure)")
        ->needs(list)
        ->group(batch);
    app.add_option("--resume-from", n.resumeFrom,
                   "Batch: start at line N, numbered as in the whole list, as a stopped batch says")
        ->type_name("N")
        ->needs(list)
        ->group(batch);
    app.add_option("-j,--jobs", n.jobs, "Batch: threads (default: one per core)")->needs(list)->group(batch);
    app.add_flag("--no-sync", o.noSync, "Batch: end without waiting for the files to reach the disk")
        ->needs(list)
        ->group(batch);
}

// The message options and sizes, read into the library's EncodeOptions, and
// checked as encode checks them (before any data are read: in a batch, not
// once per line).
void ApplyEncoding(const Given& n, Options& o)
{
    EncodeOptions& e = o.encoding.options;
    Read("--shape", n.shape, e.shape, parseShape);
    Read("--size", n.size, e.size, parseSize);
    Read("--min-size", n.minSize, e.minSize, parseSize);
    Read("--encodation", n.encodation, e.encodation, parseEncodation);
    Read("--dm144", n.dm144, e.dm144Order, parseDm144Order);
    ReadInteger("--eci", n.eci, e.eci, EciRange);
    if (o.encoding.utf8)
        e.eci = EciUtf8;
    e.gs1Validation = !n.noGs1Validation;
    e.macros = !n.noMacros;
    if (n.structuredAppend) {
        StructuredAppend append;
        ReadInteger("--structured-append", n.structuredAppend, append.symbols, SymbolCountRange);
        ReadInteger("--file-id", n.fileId, append.fileId, FileIdRange);
        o.encoding.append = append;
    }
    if (const auto refused = checkOptions(e))
        throw Failure(StatusOf(*refused), refused->message);
}

void ApplyLayout(const Given& n, Options& o)
{
    Layout& layout = o.layout;
    ReadLength("--module-size", n.moduleSize, layout.moduleSize, DecimalRange::AboveZero);
    ReadLength("--margin-x", n.marginX, layout.marginX, DecimalRange::ZeroOrMore);
    ReadLength("--margin-y", n.marginY, layout.marginY, DecimalRange::ZeroOrMore);
    Read("--dpi", n.dpi, layout.dpi, parseResolution);
    Read("--pixel-rule", n.pixelRule, layout.pixelRule, parsePixelRule);
    ReadDecimal("--ink-spread", n.inkSpread, layout.inkSpread, DecimalRange::ZeroOrMore);
    ReadDecimal("--dots", n.dots, layout.dotDiameter, DecimalRange::ZeroOrMore);
    ReadInteger("--scale", n.scale, layout.scale, ScaleRange);
    ReadInteger("--quiet-zone", n.quietZone, layout.quietZone, QuietZoneRange);
    // Of the whole-pixel layout and of the terminal drawing in either layout.
    if (n.quietZone && layout.scale == 0)
        layout.marginX = layout.marginY = static_cast<float>(layout.quietZone * DrawnModule(layout));
    Read("--fg", n.foreground, layout.foreground, parseColour);
    Read("--bg", n.background, layout.background, parseColour);
    Read("--rotate", n.rotate, layout.rotation, parseRotation);
    ReadInteger("--depth", n.depth, layout.depth, DepthRange);
    if (layout.depth != 1 && layout.depth != 8)
        throw Failure(ExitStatus::Usage, "--depth: " + *n.depth + " is none of 1, 8");
    o.colour = n.colour == "always" ? ColourMode::Always : n.colour == "never" ? ColourMode::Never : ColourMode::Auto;
    // In a file, colours only when asked for; on a terminal also with auto (cli/main.cpp).
    layout.terminalColours = o.colour == ColourMode::Always;
}

// The words of the command line, with a --dots that is not followed by a
// number (the diameter) written --dots=0.8, so that the next word stays
// what it is (often the data).
std::vector<std::string> DotsWithTheirDiameter(int argc, char** argv)
{
    std::vector<std::string> words(argv, argv + argc);
    for (std::size_t k = 1; k < words.size() && words[k] != "--"; ++k) {
        if (words[k] != "--dots")
            continue;
        const bool number = k + 1 < words.size() && !words[k + 1].empty() &&
                            words[k + 1].find_first_not_of("0123456789.") == std::string::npos;
        if (!number)
            words[k] = "--dots=" + Fixed(DefaultDotDiameter, 1);
    }
    return words;
}

} // namespace

std::optional<Options> ParseOptions(int argc, char** argv)
{
    CLI::App app(std::string(HelpDescription), "ecc200");
    app.footer(std::string(HelpFooter));
    app.set_version_flag("--version", "ecc200 " ECC200_VERSION_STRING);
    app.get_formatter()->column_width(26);
    Options o;
    Given n;
    AddInputOptions(app, o, n);
    AddLayoutOptions(app, n);
    AddOutputOptions(app, o, n);
    AddMessageOptions(app, o, n);
    AddBatchOptions(app, o, n);
    AddSizeOptions(app, o, n);
    std::vector<std::string> words = DotsWithTheirDiameter(argc, argv);
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::Success& e) {
        app.exit(e);
        // As GNU tools: help or a version that did not reach standard output is a failure.
        std::cout.flush();
        if (StartedClosed(STDOUT_FILENO))
            ThrowIo("write", "-", EBADF);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout)
            ThrowIo("write", "-", errno != 0 ? errno : EIO);
        return std::nullopt;
    } catch (const CLI::ExtrasError&) {
        ThrowExtras(app.remaining());
    } catch (const CLI::ParseError& e) {
        throw Failure(ExitStatus::Usage, std::string(e.what()) + " (see ecc200 --help)");
    }
    if (n.dataOption)
        o.data = n.dataOption;
    ApplyLayout(n, o);
    ApplyEncoding(n, o);
    ReadInteger("--zero-pad", n.zeroPad, o.zeroPad, ZeroPadRange);
    ReadInteger("--jobs", n.jobs, o.jobs, JobsRange);
    int resumeFrom = 1;
    ReadInteger("--resume-from", n.resumeFrom, resumeFrom, LineRange);
    o.resumeFrom = static_cast<std::size_t>(resumeFrom);
    if (!n.format.empty())
        o.format = formatFromName(n.format);
    return o;
}

} // namespace ecc200::cli
