#include "cli/options.h"

#include "cli/failure.h"
#include "cli/help.h"
#include "cli/size_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace ecc200::cli {

namespace {

constexpr int MaxZeroPad = 20;
constexpr int MaxJobs = 1024;

// Numbers as the user gave them, converted to the float the library takes.
struct Given {
    double moduleSize = DefaultModuleSize;
    double marginX = DefaultMargin;
    double marginY = DefaultMargin;
    double dpi = DefaultDpi;
    std::string format;
    std::string dm144 = "iso";
    bool noTilde = false;
    bool noGs1Validation = false;
    bool noMacros = false;
};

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

// GS1, ECI, reader programming, macros and structured append.
void AddMessageOptions(CLI::App& app, EncodeSettings& s, Given& n)
{
    const char* group = "GS1 and message";
    auto* gs1 = app.add_flag("--gs1", s.gs1,
                             "GS1 element strings: [01]...[10]..., (01)...(10)... or raw with GS between; "
                             "checked against the GS1 Barcode Syntax Dictionary")
                    ->group(group);
    app.add_flag("--no-gs1-validation", n.noGs1Validation, "GS1: encode element strings the dictionary does not know")
        ->needs(gs1)
        ->group(group);
    auto* eci = app.add_option("--eci", s.eci, "ECI designator N (0-999999) before the data, e.g. 26 for UTF-8")
                    ->check(IsNumber)
                    ->check(CLI::Range(0, MaxEci))
                    ->type_name("N")
                    ->group(group);
    app.add_flag("--utf8", s.utf8, "The data are UTF-8 text: ECI 26, and checked to be UTF-8")
        ->excludes(eci)
        ->group(group);
    app.add_flag("--reader-programming", s.readerProgramming, "A reader programming symbol (codeword 234 first)")
        ->excludes(gs1)
        ->group(group);
    app.add_flag("--no-macros", n.noMacros, "Write [)>RS05GS/[)>RS06GS ... RS EOT as they stand, not as a macro")
        ->group(group);
    auto* append = app.add_option("--structured-append", s.structuredAppend,
                                  "Split the data over N symbols (2-16; 0: as few as needed), written to "
                                  "the -o pattern with {n}")
                       ->check(IsNumber)
                       ->check(CLI::Range(0, MaxStructuredAppendSymbols))
                       ->type_name("N")
                       ->group(group);
    app.add_option("--file-id", s.fileId, "Structured append: the set's file identification (1-64516)")
        ->check(IsNumber)
        ->check(CLI::Range(1, MaxStructuredAppendFileId))
        ->type_name("ID")
        ->needs(append)
        ->group(group);
}

void AddOptions(CLI::App& app, Options& o, Given& n, SizeGiven& sizes)
{
    app.add_option("DATA", o.data, "The data to encode (default \"Datamatrix\")");
    app.add_option("-i,--input", o.inputFile, "Read the data from FILE (- for standard input), byte for byte")
        ->type_name("FILE");
    app.add_flag("--no-tilde", n.noTilde, "Encode every byte as it stands: no ~ddd escapes");
    app.add_option("-o,--output", o.output, "Write to FILE (- for standard output); the format from its extension")
        ->type_name("FILE");
    app.add_option("-f,--format", n.format, "Output format: png, svg, pbm, txt or terminal")
        ->check(CLI::IsMember({"png", "svg", "pbm", "txt", "terminal"}));
    app.add_flag("--info", o.info, "Print the symbol's size, shape, codewords, segments and check-word blocks");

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

    const char* formats = "Formats";
    app.add_option("--depth", o.outputSettings.pngDepth, "PNG: 1-bit (default) or 8-bit greyscale")
        ->check(IsNumber) // IsMember lets an empty value through, which converts to 0
        ->check(CLI::IsMember({1, 8}))
        ->type_name("1|8")
        ->group(formats);
    app.add_flag("--plain", o.outputSettings.plainPbm, "PBM: plain P1 instead of binary P4")->group(formats);

    AddMessageOptions(app, o.encodeSettings, n);

    const char* batch = "Batch";
    auto* list = app.add_option("--batch", o.batchFile, "One symbol per line of FILE (- for standard input)")
                     ->type_name("FILE")
                     ->group(batch)
                     ->excludes("DATA")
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
    app.add_option("-j,--jobs", o.jobs, "Batch: threads (default: one per core)")
        ->check(CLI::Range(1, MaxJobs))
        ->needs(list)
        ->group(batch);
    app.get_option("--input")->excludes("DATA");
    AddSizeOptions(app, sizes);
}

} // namespace

std::optional<Options> ParseOptions(int argc, char** argv)
{
    CLI::App app(std::string(HelpDescription), "ecc200");
    app.footer(std::string(HelpFooter));
    app.set_version_flag("--version", std::string("ecc200 ") + ECC200_VERSION);
    app.get_formatter()->column_width(26);
    Options o;
    Given n;
    SizeGiven sizes;
    AddOptions(app, o, n, sizes);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        throw Failure(ExitStatus::Usage, std::string(e.what()) + " (see ecc200 --help)");
    }
    o.outputSettings.layout = {Checked("--module-size", n.moduleSize, false), Checked("--margin-x", n.marginX, true),
                               Checked("--margin-y", n.marginY, true), Checked("--dpi", n.dpi, false)};
    o.encodeSettings.dm144Order = n.dm144 == "industry" ? Dm144Order::Industry : Dm144Order::Iso;
    o.encodeSettings.tildeEscapes = !n.noTilde;
    o.encodeSettings.gs1Validation = !n.noGs1Validation;
    o.encodeSettings.macros = !n.noMacros;
    ApplySizeOptions(sizes, o.encodeSettings);
    if (!n.format.empty())
        o.format = FormatFromName(n.format);
    return o;
}

} // namespace ecc200::cli
