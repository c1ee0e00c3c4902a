#include "cli/options.h"

#include "cli/failure.h"
#include "cli/help.h"
#include <ecc200/options.h>

#include <CLI/CLI.hpp>
#include <ecc200/version.h>

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr IntegerRange ZeroPadRange{0, 20};
constexpr IntegerRange JobsRange{1, 1024};
constexpr IntegerRange DepthRange{1, 8};

// The text of every option a parser of <ecc200/options.h> reads, as given;
// the rest go straight into Options.
struct Given {
    std::optional<std::string> moduleSize, marginX, marginY, dpi;
    std::optional<std::string> scale, quietZone, foreground, background, rotate, depth;
    std::optional<std::string> shape, size, minSize, encodation, dm144;
    std::optional<std::string> eci, structuredAppend, fileId, zeroPad, jobs;
    std::optional<std::string> dataOption; // -d
    std::vector<std::string> segments;     // --segment ECI,DATA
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
    app.add_flag("--utf8", o.encoding.utf8, "The data are UTF-8 text: ECI 26, and checked to be UTF-8")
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

// Text or bytes: --binary, and the ECI segments of --segment (after every
// option they exclude).
void AddTextOptions(CLI::App& app, Options& o, Given& n)
{
    const char* group = "GS1 and message";
    app.add_flag("--binary", o.encoding.binary,
                 "The data are bytes as they stand (else valid UTF-8 beyond ASCII is text, written in ISO-8859-1 or "
                 "the ECI character sets that make the smallest symbol)")
        ->group(group);
    auto* segment = app.add_option("--segment", n.segments,
                                   "An ECI segment: the data behind ECI designator N, converted to its set when "
                                   "text (repeatable, in order; in place of DATA)")
                        ->type_name("N,DATA")
                        ->take_all()
                        ->allow_extra_args(false)
                        ->group(group);
    for (const char* other :
         {"DATA", "--data", "--input", "--eci", "--utf8", "--gs1", "--structured-append", "--batch", "--verify"})
        segment->excludes(other);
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
    app.add_option("-f,--format", n.format, "Output format: png, svg, eps, ps, pdf, pbm, txt or terminal")
        ->check(CLI::IsMember(FormatNames()));
    app.add_flag("--info", o.info,
                 "Print the symbol's size, shape, codewords, segments (with their ECI), check-word blocks and "
                 "encodation");
    app.add_option("-e,--encodation", n.encodation,
                   "optimal (default, the smallest symbol), standard (as the library's KZPB7 functions), "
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
        {"--module-size", &Given::moduleSize, "Side of one module", DefaultModuleSize, 1, "MM"},
        {"--margin-x", &Given::marginX, "White margin left and right", DefaultMargin, 1, "MM"},
        {"--margin-y", &Given::marginY, "White margin top and bottom", DefaultMargin, 1, "MM"},
        {"--dpi", &Given::dpi, "Resolution of PNG and PBM images", DefaultDpi, 0, "N"},
    };
    for (const NumberOption& number : numbers)
        app.add_option(number.name, n.*number.text,
                       std::string(number.help) + " (default " + Fixed(number.value, number.decimals) + ")")
            ->type_name(number.type)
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
    app.add_option("--fg", n.foreground, "Colour of the dark modules, RRGGBB or RRGGBBAA (default 000000)")
        ->type_name("COLOUR")
        ->group(pixels);
    app.add_option("--bg", n.background, "Colour of the rest, RRGGBB or RRGGBBAA; 00 alpha: transparent")
        ->type_name("COLOUR")
        ->group(pixels);
    app.add_option("--rotate", n.rotate, "Turn the page clockwise: 0, 90, 180 or 270 degrees")
        ->type_name("DEG")
        ->group(pixels);
}

void AddOutputOptions(CLI::App& app, Options& o, Given& n)
{
    const char* formats = "Formats";
    app.add_option("--depth", n.depth, "PNG: 1-bit (default) or 8-bit greyscale")->type_name("1|8")->group(formats);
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
    for (const std::string& s : n.segments) {
        const std::size_t comma = s.find(',');
        if (comma == std::string::npos)
            throw Failure(ExitStatus::Usage, "--segment: '" + s.substr(0, 20) + "' is not N,DATA, such as 7,Привет");
        int eci = NoEci;
        ReadInteger("--segment", s.substr(0, comma), eci, EciRange);
        o.encoding.segments.emplace_back(eci, s.substr(comma + 1));
    }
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
    ReadDecimal("--module-size", n.moduleSize, layout.moduleSize, DecimalRange::AboveZero);
    ReadDecimal("--margin-x", n.marginX, layout.marginX, DecimalRange::ZeroOrMore);
    ReadDecimal("--margin-y", n.marginY, layout.marginY, DecimalRange::ZeroOrMore);
    ReadDecimal("--dpi", n.dpi, layout.dpi, DecimalRange::AboveZero);
    ReadInteger("--scale", n.scale, layout.scale, ScaleRange);
    ReadInteger("--quiet-zone", n.quietZone, layout.quietZone, QuietZoneRange);
    // Of the whole-pixel layout and of the terminal drawing in either layout.
    if (n.quietZone && layout.scale == 0)
        layout.marginX = layout.marginY = static_cast<float>(layout.quietZone * static_cast<double>(layout.moduleSize));
    Read("--fg", n.foreground, layout.foreground, parseColour);
    Read("--bg", n.background, layout.background, parseColour);
    Read("--rotate", n.rotate, layout.rotation, parseRotation);
    ReadInteger("--depth", n.depth, layout.pngDepth, DepthRange);
    if (layout.pngDepth != 1 && layout.pngDepth != 8)
        throw Failure(ExitStatus::Usage, "--depth: " + *n.depth + " is none of 1, 8");
    o.colour = n.colour == "always" ? ColourMode::Always : n.colour == "never" ? ColourMode::Never : ColourMode::Auto;
    // In a file, colours only when asked for; on a terminal also with auto (cli/main.cpp).
    layout.terminalColours = o.colour == ColourMode::Always;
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
    AddTextOptions(app, o, n);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        app.exit(e);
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
    if (!n.format.empty())
        o.format = formatFromName(n.format);
    return o;
}

} // namespace ecc200::cli
