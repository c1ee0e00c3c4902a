#include "cli/options.h"

#include "cli/failure.h"
#include "cli/help.h"
#include "cli/size_options.h"

#include <CLI/CLI.hpp>
#include <ecc200/version.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int MaxZeroPad = 20;
constexpr int MaxJobs = 1024;
constexpr int MaxScale = 10000;
constexpr int MaxQuietZone = 10000;

// Numbers as the user gave them, converted to the float the library takes.
struct Given {
    double moduleSize = DefaultModuleSize;
    double marginX = DefaultMargin;
    double marginY = DefaultMargin;
    double dpi = DefaultDpi;
    std::string format;
    std::string dm144 = "iso";
    std::string encodation = "standard";
    bool tilde = false;
    bool noTilde = false;
    bool noGs1Validation = false;
    bool noMacros = false;
    std::optional<std::string> dataOption; // -d
    int scale = 0;
    std::optional<int> quietZone;
    std::optional<std::string> foreground;
    std::optional<std::string> background;
    int rotate = 0;
    std::string colour = "auto";
};

// The library's format names, as --format takes them.
std::vector<std::string> FormatNames()
{
    std::vector<std::string> names;
    for (const FormatInfo& info : formats())
        names.emplace_back(info.name);
    return names;
}

Colour CheckedColour(const char* name, const std::optional<std::string>& text, Colour fallback)
{
    if (!text)
        return fallback;
    const auto colour = parseColour(*text);
    if (!colour)
        throw Failure(ExitStatus::Usage,
                      std::string(name) + " must be RRGGBB or RRGGBBAA in hexadecimal, not '" + *text + "'");
    return *colour;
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

float Checked(const char* name, double value, bool zeroAllowed)
{
    const float f = static_cast<float>(value);
    const bool ok = std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max() &&
                    (zeroAllowed ? value >= 0.0 : f > 0.0F);
    if (!ok) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        throw Failure(ExitStatus::Usage, std::string(name) + " must be a finite number " +
                                             (zeroAllowed ? "of 0 or more" : "greater than 0") + ", not " +
                                             std::string(text, end));
    }
    return f;
}

// Before CLI11 converts the text: a number at all (strtod reads what the conversion reads).
const CLI::Validator IsNumber(
    [](std::string& text) {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        return text.empty() || *end != '\0' ? "'" + text + "' is not a number" : std::string();
    },
    "");

// An empty name (an unset shell variable, most often) is a mistake, never "not given".
const CLI::Validator
    NonEmptyName([](std::string& text) { return text.empty() ? std::string("the file name is empty") : std::string(); },
                 "");

// GS1, ECI, reader programming, macros and structured append.
// --verify compares what the readers give back with the bytes carried, which
// GS1, ECI and structured append symbols do not give back as such.
void AddMessageOptions(CLI::App& app, EncodeSettings& s, Given& n)
{
    const char* group = "GS1 and message";
    auto* gs1 = app.add_flag("--gs1", s.gs1,
                             "GS1 element strings: [01]...[10]..., (01)...(10)... or raw with GS between; "
                             "checked against the GS1 Barcode Syntax Dictionary")
                    ->excludes("--verify")
                    ->group(group);
    app.add_flag("--no-gs1-validation", n.noGs1Validation, "GS1: encode element strings the dictionary does not know")
        ->needs(gs1)
        ->group(group);
    auto* eci = app.add_option("--eci", s.eci, "ECI designator N (0-999999) before the data, e.g. 26 for UTF-8")
                    ->check(IsNumber)
                    ->check(CLI::Range(0, MaxEci))
                    ->type_name("N")
                    ->excludes("--verify")
                    ->group(group);
    app.add_flag("--utf8", s.utf8, "The data are UTF-8 text: ECI 26, and checked to be UTF-8")
        ->excludes(eci)
        ->excludes("--verify")
        ->group(group);
    app.add_flag("--reader-programming", s.readerProgramming, "A reader programming symbol (codeword 234 first)")
        ->excludes(gs1)
        ->excludes("--verify")
        ->group(group);
    app.add_flag("--no-macros", n.noMacros, "Write [)>RS05GS/[)>RS06GS ... RS EOT as they stand, not as a macro")
        ->group(group);
    auto* append = app.add_option("--structured-append", s.structuredAppend,
                                  "Split the data over N symbols (2-16; 0: as few as needed), written to "
                                  "the -o pattern with {n}")
                       ->check(IsNumber)
                       ->check(CLI::Range(0, MaxStructuredAppendSymbols))
                       ->type_name("N")
                       ->excludes("--verify")
                       ->group(group);
    app.add_option("--file-id", s.fileId, "Structured append: the set's file identification (1-64516)")
        ->check(IsNumber)
        ->check(CLI::Range(1, MaxStructuredAppendFileId))
        ->type_name("ID")
        ->needs(append)
        ->group(group);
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
    app.add_flag("--tilde", n.tilde, "Read ~ddd as the byte ddd (000-127), as the KZPB7 functions do");
    app.add_flag("--no-tilde", n.noTilde, "Encode every byte as it stands (the default)")->excludes("--tilde");
    app.add_flag("--allow-empty", o.allowEmpty, "Encode empty data (else an error)");
    app.add_option("-o,--output", o.output, "Write to FILE (- for standard output); the format from its extension")
        ->type_name("FILE")
        ->check(NonEmptyName);
    app.add_option("-f,--format", n.format, "Output format: png, svg, eps, ps, pdf, pbm, txt or terminal")
        ->check(CLI::IsMember(FormatNames()));
    app.add_flag("--info", o.info, "Print the symbol's size, shape, codewords, segments and check-word blocks");
    app.add_option("-e,--encodation", n.encodation,
                   "standard (default, as the library's KZPB7 functions), optimal (the smallest symbol), "
                   "or one scheme forced: ascii, c40, text, x12, edifact, base256")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(EncodationNames), std::end(EncodationNames))))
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
        double Given::*value;
        const char* help;
        int decimals; // of the default in the help
        const char* type;
    };
    static constexpr NumberOption Numbers[] = {
        {"--module-size", &Given::moduleSize, "Side of one module", 1, "MM"},
        {"--margin-x", &Given::marginX, "White margin left and right", 1, "MM"},
        {"--margin-y", &Given::marginY, "White margin top and bottom", 1, "MM"},
        {"--dpi", &Given::dpi, "Resolution of PNG and PBM images", 0, "N"},
    };
    const Given defaults;
    for (const NumberOption& number : Numbers)
        app.add_option(number.name, n.*number.value,
                       std::string(number.help) + " (default " + Fixed(defaults.*number.value, number.decimals) + ")")
            ->check(IsNumber)
            ->type_name(number.type)
            ->group(layout);
    app.add_option("--dm144", n.dm144, "Check-word order of 144 x 144 symbols: iso (default) or industry")
        ->check(CLI::IsMember({"iso", "industry"}))
        ->group(layout);
    const char* pixels = "Whole pixels and the page";
    auto* scale = app.add_option("--scale", n.scale, "Raster: N whole pixels a module (the quiet zone in modules)")
                      ->check(IsNumber)
                      ->check(CLI::Range(1, MaxScale))
                      ->type_name("N")
                      ->group(pixels);
    app.add_option("--quiet-zone", n.quietZone, "Light modules each side (default 2 with --scale and on the terminal)")
        ->check(IsNumber)
        ->check(CLI::Range(0, MaxQuietZone))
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
        ->check(IsNumber)
        ->check(CLI::IsMember({0, 90, 180, 270}))
        ->type_name("DEG")
        ->group(pixels);
}

void AddOutputOptions(CLI::App& app, Options& o)
{
    const char* formats = "Formats";
    app.add_option("--depth", o.layout.pngDepth, "PNG: 1-bit (default) or 8-bit greyscale")
        ->check(IsNumber) // IsMember lets an empty value through, which converts to 0
        ->check(CLI::IsMember({1, 8}))
        ->type_name("1|8")
        ->group(formats);
    app.add_flag("--plain", o.layout.plainPbm, "PBM: plain P1 instead of binary P4")->group(formats);
}

void AddBatchOptions(CLI::App& app, Options& o)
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
    app.add_option("--zero-pad", o.zeroPad, "Batch: write {n} with at least W digits")
        ->check(CLI::Range(0, MaxZeroPad))
        ->type_name("W")
        ->needs(list)
        ->group(batch);
    app.add_flag("--fail-fast", o.failFast, "Batch: stop at the first input that fails")->needs(list)->group(batch);
    app.add_flag("--skip-blank", o.skipBlank, "Batch: skip empty lines (else each is a failure)")
        ->needs(list)
        ->group(batch);
    app.add_option("-j,--jobs", o.jobs, "Batch: threads (default: one per core)")
        ->check(CLI::Range(1, MaxJobs))
        ->needs(list)
        ->group(batch);
    app.add_flag("--no-sync", o.noSync, "Batch: end without waiting for the files to reach the disk")
        ->needs(list)
        ->group(batch);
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
    AddOutputOptions(app, o);
    AddMessageOptions(app, o.encodeSettings, n);
    AddBatchOptions(app, o);
    SizeGiven sizes;
    AddSizeOptions(app, sizes);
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
    Layout& layout = o.layout;
    layout.moduleSize = Checked("--module-size", n.moduleSize, false);
    layout.marginX = Checked("--margin-x", n.marginX, true);
    layout.marginY = Checked("--margin-y", n.marginY, true);
    layout.dpi = Checked("--dpi", n.dpi, false);
    layout.scale = n.scale;
    if (n.quietZone) {
        // Of the whole-pixel layout and of the terminal drawing in either layout.
        layout.quietZone = *n.quietZone;
        if (n.scale == 0)
            layout.marginX = layout.marginY = static_cast<float>(*n.quietZone * static_cast<double>(layout.moduleSize));
    }
    layout.foreground = CheckedColour("--fg", n.foreground, Black);
    layout.background = CheckedColour("--bg", n.background, White);
    layout.rotation = *rotationFromDegrees(n.rotate);
    o.colour = n.colour == "always" ? ColourMode::Always : n.colour == "never" ? ColourMode::Never : ColourMode::Auto;
    // In a file, colours only when asked for; on a terminal also with auto (cli/main.cpp).
    o.layout.terminalColours = o.colour == ColourMode::Always;
    if (n.dataOption)
        o.data = n.dataOption;
    o.encodeSettings.dm144Order = n.dm144 == "industry" ? Dm144Order::Industry : Dm144Order::Iso;
    o.encodeSettings.tildeEscapes = n.tilde;
    o.encodeSettings.gs1Validation = !n.noGs1Validation;
    o.encodeSettings.macros = !n.noMacros;
    for (std::size_t i = 0; i < std::size(EncodationNames); ++i)
        if (n.encodation == EncodationNames[i])
            o.encodeSettings.encodation = static_cast<Encodation>(i);
    ApplySizeOptions(sizes, o.encodeSettings);
    if (!n.format.empty())
        o.format = formatFromName(n.format);
    return o;
}

} // namespace ecc200::cli
