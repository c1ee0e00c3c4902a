/*
 * Turns the command line into one checked Options, or into a Failure whose message names the
 * mistake. The Add... functions declare the options to a CLI11 parser, which stores flags and
 * plain names straight in Options and keeps values that need a library parser as text in Given.
 * ApplyLayout and ApplyEncoding then convert that text, and an option that was not given leaves
 * the default in Options alone. The declarations have an order: excludes() with a name finds only
 * options already declared, so the input options come first and --segment, which names options of
 * several groups, comes last.
 */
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
// Only the outer bounds: ApplyLayout refuses 2 to 7 afterwards.
constexpr IntegerRange DepthRange{1, 8};
// Lines count from 1. The top is that of int because ReadInteger fills an int, which ParseOptions
// then widens to std::size_t.
constexpr IntegerRange LineRange{1, std::numeric_limits<int>::max()};

// The text of every option a parser of <ecc200/options.h> reads, as given;
// the rest go straight into Options.
struct Given {
    // Optional, so that an option not given differs from one given as empty text: Read skips the
    // first and hands the second to the parser.
    std::optional<std::string> moduleSize, marginX, marginY, dpi;
    std::optional<std::string> scale, quietZone, foreground, background, rotate, depth;
    std::optional<std::string> shape, size, minSize, encodation, dm144;
    std::optional<std::string> eci, structuredAppend, fileId, zeroPad, jobs, resumeFrom;
    std::optional<std::string> pixelRule, inkSpread, dots;
    // Kept apart from the positional DATA, which goes straight to Options::data; ParseOptions
    // copies this one over after parsing.
    std::optional<std::string> dataOption; // -d
    std::vector<std::string> segments;     // --segment ECI,DATA
    // Empty means that --format was not given.
    std::string format;
    std::string colour = "auto";
    bool noTilde = false;
    // This flag and noMacros are negative on the command line and positive in EncodeOptions;
    // ApplyEncoding turns them round.
    bool noGs1Validation = false;
    bool noMacros = false;
};

// The value of an option by its parser; a failure is a usage error that
// names the option: "--eci: '0x10' is not a whole number in decimal digits".
template <class T, class Parse>
void Read(const char* option, const std::optional<std::string>& text, T& target, Parse&& parse)
{
    // Not given: the target keeps the default it came with.
    if (!text)
        return;
    const auto value = parse(*text);
    if (!value)
        throw Failure(ExitStatus::Usage, std::string(option) + ": " + value.error().message);
    // Reached only with a parsed value, so a refused text never changes the target.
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
    // The result is taken as millimetres from here on: DrawnModule divides by 25.4 to come to
    // inches.
    Read(option, text, target, [&](std::string_view t) { return parseLength(t, range); });
}

// The module in millimetres as drawn: in whole dots the nearest whole number
// of dots at the resolution (so that a quiet zone of M modules is M modules
// of dots), else as given.
double DrawnModule(const Layout& layout)
{
    constexpr double MillimetresPerInch = 25.4;
    // Under this rule modules are not rounded to whole dots, so the size asked for is the size
    // drawn.
    if (layout.pixelRule == PixelRule::Kzpb7)
        return layout.moduleSize;
    // 0.33 mm at 300 dpi is 3.9 dots, so 4 dots are drawn and the module comes out as 4 * 25.4 /
    // 300 = 0.339 mm. The floor of one dot keeps a very small module from rounding to nothing:
    // 0.01 mm is 0.12 dots and becomes 1.
    const double dots =
        std::max(1.0, std::round(layout.moduleSize * static_cast<double>(layout.dpi) / MillimetresPerInch));
    return dots * MillimetresPerInch / static_cast<double>(layout.dpi);
}

// Extra words on the command line: an unknown option is named; data are not
// repeated (they may be long, or private).
[[noreturn]] void ThrowExtras(const std::vector<std::string>& extras)
{
    // The first word that looks like an option is named, cut at its '=' so that a value is not
    // shown: --foo=abc is reported as --foo. A lone "-" and the "--" separator do not count as
    // options.
    for (const std::string& word : extras)
        if (word.size() > 1 && word[0] == '-' && word != "--")
            throw Failure(ExitStatus::Usage,
                          "unknown option " + word.substr(0, word.find('=')) + " (see ecc200 --help)");
    // No extra word looked like an option, so the words left over are further data, typically
    // unquoted text with spaces.
    throw Failure(ExitStatus::Usage,
                  "more than one DATA argument: quote data with spaces as one argument (see ecc200 --help)");
}

// A default as the help shows it: "1.0", "300".
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    // std::to_chars writes a decimal point in every locale, which matters because
    // DotsWithTheirDiameter puts the result back on the command line to be parsed. It adds no
    // terminating NUL, hence the end taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return {buffer, result.ptr};
}

// The library's format names, as --format takes them.
std::vector<std::string> FormatNames()
{
    // Taken from the library's table, so --format accepts a new format without a change here; the
    // list in that option's help text is written by hand and has to be kept in step.
    std::vector<std::string> names;
    for (const FormatInfo& info : formats())
        names.emplace_back(info.name);
    return names;
}

// An empty name (an unset shell variable, most often) is a mistake, never "not given".
const CLI::Validator
    NonEmptyName([](std::string& text) { return text.empty() ? std::string("the file name is empty") : std::string(); },
                 "");

// GS1, ECI, reader programming, macros and structured append.
void AddMessageOptions(CLI::App& app, Options& o, Given& n)
{
    // The pointers gs1, link, eci and append are kept only to tie later options to them. needs()
    // makes the option an error without the other one; excludes() works in both directions, so it
    // is declared on one side only.
    auto* gs1 = app.add_flag("--gs1", o.encoding.options.gs1, "GS1 element strings, checked by the dictionary");
    app.add_flag("--no-gs1-validation", n.noGs1Validation, "GS1: encode AIs the dictionary does not know")->needs(gs1);
    app.add_flag("--gs-separator", o.encoding.options.gsSeparator, "GS1: GS, not FNC1, after a variable-length field")
        ->needs(gs1);
    auto* link = app.add_flag("--gs1-digital-link", o.encoding.options.gs1DigitalLink,
                              "A GS1 Digital Link URI, checked, as plain data")
                     ->excludes(gs1);
    app.add_flag("--hibc", o.encoding.options.hibc, "HIBC data; the flag and check character are added")
        ->excludes(gs1)
        ->excludes(link);
    // Excludes --hibc and --gs-separator by name, so it has to stay below their declarations.
    app.add_option("--to-digital-link", o.toDigitalLink, "Element strings as a Digital Link URI on STEM")
        ->type_name("STEM")
        ->excludes(link)
        ->excludes("--hibc")
        ->excludes("--gs-separator");
    auto* eci = app.add_option("--eci", n.eci, "ECI designator N (0-999999) before the data")->type_name("N");
    // Excludes --eci because ApplyEncoding sets the ECI itself for UTF-8 and would overwrite the
    // number given.
    app.add_flag("--utf8", o.encoding.utf8, "The data are UTF-8 text (RFC 3629): ECI 26, checked")->excludes(eci);
    app.add_flag("--reader-programming", o.encoding.options.readerProgramming,
                 "A reader programming symbol (codeword 234 first)")
        ->excludes(gs1);
    app.add_flag("--no-macros", n.noMacros, "Write [)>RS05GS ... RS EOT as it stands");
    auto* append =
        app.add_option("--structured-append", n.structuredAppend, "Over N symbols (2-16; 0: as few as needed)")
            ->type_name("N");
    // Needs --structured-append, since ApplyEncoding reads the file id only when a set is asked
    // for.
    app.add_option("--file-id", n.fileId, "Structured append: the file id (1-64516)")->type_name("ID")->needs(append);
}

// Text or bytes: --binary, and the ECI segments of --segment (after every
// option they exclude).
void AddTextOptions(CLI::App& app, Options& o, Given& n)
{
    app.add_flag("--binary", o.encoding.binary, "Bytes as they stand (else UTF-8 beyond ASCII is text)");
    // Each --segment takes exactly one word and the repeats are collected in order. Without
    // allow_extra_args(false) an option bound to a vector would also swallow the words after it.
    auto* segment = app.add_option("--segment", n.segments, "DATA behind ECI N, converted if text (repeatable)")
                        ->type_name("N,DATA")
                        ->take_all()
                        ->allow_extra_args(false);
    // Every name here must already be declared, --batch and --verify included, or CLI11 throws
    // while the parser is being built. A new option that supplies data or an ECI probably belongs
    // in this list too.
    for (const char* other :
         {"DATA", "--data", "--input", "--eci", "--utf8", "--gs1", "--structured-append", "--batch", "--verify"})
        segment->excludes(other);
}

void AddSizeOptions(CLI::App& app, Options& o, Given& n)
{
    auto* exact = app.add_option("--size", n.size, "Exactly this size, e.g. 16x48")->type_name("RxC");
    app.add_option("--min-size", n.minSize, "The smallest size at least this large")->type_name("RxC")->excludes(exact);
    app.add_option("--shape", n.shape, "square (default), rect, or any (smallest by area)")->type_name("SHAPE");
    app.add_flag("--dmre", o.encoding.options.dmre, "Also the DMRE rectangles of ISO/IEC 21471");
}

void AddInputOptions(CLI::App& app, Options& o, Given& n)
{
    app.add_option("DATA", o.data, "The data to encode, byte for byte");
    // The exclusion is what lets ParseOptions copy -d into Options::data without overwriting a
    // positional DATA.
    app.add_option("-d,--data", n.dataOption, "The data to encode, as DATA")->type_name("DATA")->excludes("DATA");
    app.add_option("-i,--input", o.inputFile, "Read the data from FILE (- standard input)")
        ->type_name("FILE")
        ->check(NonEmptyName)
        ->excludes("DATA")
        ->excludes("--data");
    app.add_flag("--tilde", o.encoding.options.tildeEscapes, "Read ~ddd as the byte ddd (000-127)");
    app.add_flag("--no-tilde", n.noTilde, "Encode every byte as it stands (the default)")->excludes("--tilde");
    app.add_flag("--allow-empty", o.allowEmpty, "Encode empty data (else an error)");
    // Later code reads an empty output name as no -o at all, so NonEmptyName has to stop -o ""
    // here; the same holds for the empty input and batch names.
    app.add_option("-o,--output", o.output, "Write to FILE (- standard output), format by extension")
        ->type_name("FILE")
        ->check(NonEmptyName);
    // The check means that ParseOptions passes formatFromName only names from the library's own
    // table.
    app.add_option("-f,--format", n.format, "png svg eps ps pdf pbm txt terminal zpl bmp tiff gif")
        ->type_name("NAME")
        ->check(CLI::IsMember(FormatNames()));
    app.add_flag("--info", o.info, "Print the size, codewords, segments, ECIs, encodation");
    app.add_option("-e,--encodation", n.encodation, "optimal (default), standard, or a scheme forced")
        ->type_name("NAME");
    app.add_flag("--verify", o.verify, "Read files back (1 reader: DMRE, 144x144, GS1 C40/Text)");
    app.add_flag("--werror", o.werror, "Fail a symbol for any warning (status 1)");
    // With the words limited to these three, ApplyLayout can take anything but "always" and
    // "never" as auto.
    app.add_option("--color", n.colour, "Terminal colours: auto (default), always, never")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"auto", "always", "never"}));
}

void AddLayoutOptions(CLI::App& app, Given& n)
{
    struct NumberOption {
        const char* name;
        // A pointer to the member of Given that receives the text, so that one loop can declare
        // all the rows.
        std::optional<std::string> Given::*text;
        const char* help;
        double value; // the default, in the help
        int decimals;
        const char* type;
    };
    // The help takes its defaults from the constants, not from typed numbers. The decimals column
    // shapes them: 1 gives a text such as "1.0", 0 a whole number.
    const NumberOption numbers[] = {
        {"--module-size", &Given::moduleSize, "Side of one module: 0.33, 0.33mm, 13mil", DefaultModuleSize, 1,
         "LENGTH"},
        {"--margin-x", &Given::marginX, "Margin left and right, a length", DefaultMargin, 1, "LENGTH"},
        {"--margin-y", &Given::marginY, "Margin top and bottom, a length", DefaultMargin, 1, "LENGTH"},
        {"--dpi", &Given::dpi, "Resolution: 300, 300dpi, 12dpmm", DefaultDpi, 0, "RES"},
    };
    for (const NumberOption& number : numbers)
        app.add_option(number.name, n.*number.text,
                       std::string(number.help) + " (default " + Fixed(number.value, number.decimals) + ")")
            ->type_name(number.type);
    app.add_option("--pixel-rule", n.pixelRule, "whole (default: whole dots at --dpi) or kzpb7")->type_name("RULE");
    app.add_option("--ink-spread", n.inkSpread, "Dark areas smaller by F of a module each edge")->type_name("F");
    // The diameter may be left out, and the parser would then try the next word as its value;
    // DotsWithTheirDiameter rewrites a bare --dots beforehand to prevent that.
    app.add_option("--dots", n.dots, "Each dark module a disc of D modules (default 0.8)")
        ->expected(0, 1)
        ->type_name("[D]");
    app.add_option("--dm144", n.dm144, "144 x 144 check-word order: iso (default), industry")->type_name("ORDER");
    auto* scale = app.add_option("--scale", n.scale, "N whole pixels a module")->type_name("N");
    // Excludes both margins because ApplyLayout may compute them from the quiet zone and would
    // overwrite what was given.
    app.add_option("--quiet-zone", n.quietZone, "Light modules each side (default 2 with --scale)")
        ->type_name("M")
        ->excludes("--margin-x")
        ->excludes("--margin-y");
    // A scale fixes the module in pixels, so lengths for module and margins are refused beside it;
    // --quiet-zone stays allowed and gives the margin in modules.
    scale->excludes("--module-size")->excludes("--margin-x")->excludes("--margin-y");
    app.add_option("--fg", n.foreground, "Dark colour: RRGGBB[AA] or C,M,Y,K (000000)")->type_name("COLOUR");
    app.add_option("--bg", n.background, "The rest's colour; alpha 00: transparent")->type_name("COLOUR");
    app.add_option("--rotate", n.rotate, "Turn clockwise: 0, 90, 180 or 270 degrees")->type_name("DEG");
}

void AddOutputOptions(CLI::App& app, Options& o, Given& n)
{
    app.add_option("--depth", n.depth, "PNG and BMP: 1-bit (default) or 8-bit grey")->type_name("1|8");
    app.add_flag("--plain", o.layout.plainPbm, "PBM: plain P1 instead of binary P4");
}

void AddBatchOptions(CLI::App& app, Options& o, Given& n)
{
    // Declared after the input and message options, whose names it excludes. The options below
    // need it, so a batch setting without --batch is an error and is not silently ignored.
    auto* list = app.add_option("--batch", o.batchFile, "One symbol per line of FILE (- standard input)")
                     ->type_name("FILE")
                     ->check(NonEmptyName)
                     ->excludes("DATA")
                     ->excludes("--data")
                     ->excludes("--input")
                     ->excludes("--info")
                     ->excludes("--structured-append")
                     ->excludes("--to-digital-link");
    app.add_flag("-0,--null", o.nulSeparated, "Inputs separated by NUL bytes, not lines")->needs(list);
    app.add_option("--zero-pad", n.zeroPad, "Write {n} with at least W digits")->type_name("W")->needs(list);
    auto* failFast = app.add_flag("--fail-fast", o.failFast, "Stop at the first input that fails")->needs(list);
    // Excludes --fail-fast, as one carries on past a line that fails and the other stops there.
    app.add_flag("--skip-failed", o.skipFailed, "One PDF/PS file: written without the lines that fail")
        ->needs(list)
        ->excludes(failFast);
    app.add_flag("--skip-blank", o.skipBlank, "Skip empty lines (else each is a failure)")->needs(list);
    app.add_option("--resume-from", n.resumeFrom, "Start at line N of the list, as a stopped batch says")
        ->type_name("N")
        ->needs(list);
    app.add_option("-j,--jobs", n.jobs, "Threads (default: one per core)")->type_name("N")->needs(list);
    app.add_flag("--no-sync", o.noSync, "End without waiting for the files to reach the disk")->needs(list);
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
    // Comes after --eci is read and replaces its value; the two options exclude each other, so no
    // number given is lost.
    if (o.encoding.utf8)
        e.eci = EciUtf8;
    for (const std::string& s : n.segments) {
        // Only the first comma separates, so the data may hold commas: "7,a,b" is ECI 7 with the
        // data "a,b".
        const std::size_t comma = s.find(',');
        if (comma == std::string::npos)
            throw Failure(ExitStatus::Usage, "--segment: '" + s.substr(0, 20) + "' is not N,DATA, such as 7,Привет");
        int eci = NoEci;
        // The text is always present here, even if empty, so Read either replaces NoEci or throws.
        ReadInteger("--segment", s.substr(0, comma), eci, EciRange);
        o.encoding.segments.emplace_back(eci, s.substr(comma + 1));
    }
    e.gs1Validation = !n.noGs1Validation;
    e.macros = !n.noMacros;
    // The presence of append is what makes the run a set, so it is filled only when the option was
    // given. A count of 0 still asks for a set, of as few symbols as needed.
    if (n.structuredAppend) {
        StructuredAppend append;
        ReadInteger("--structured-append", n.structuredAppend, append.symbols, SymbolCountRange);
        ReadInteger("--file-id", n.fileId, append.fileId, FileIdRange);
        o.encoding.append = append;
    }
    // Last, because it judges the options in combination and needs every field of e in its final
    // state.
    if (const auto refused = checkOptions(e))
        throw Failure(StatusOf(*refused), refused->message);
}

void ApplyLayout(const Given& n, Options& o)
{
    Layout& layout = o.layout;
    // The module must be above zero, while a margin of 0 is allowed.
    ReadLength("--module-size", n.moduleSize, layout.moduleSize, DecimalRange::AboveZero);
    ReadLength("--margin-x", n.marginX, layout.marginX, DecimalRange::ZeroOrMore);
    ReadLength("--margin-y", n.marginY, layout.marginY, DecimalRange::ZeroOrMore);
    Read("--dpi", n.dpi, layout.dpi, parseResolution);
    Read("--pixel-rule", n.pixelRule, layout.pixelRule, parsePixelRule);
    ReadDecimal("--ink-spread", n.inkSpread, layout.inkSpread, DecimalRange::ZeroOrMore);
    ReadDecimal("--dots", n.dots, layout.dotDiameter, DecimalRange::ZeroOrMore);
    ReadInteger("--scale", n.scale, layout.scale, ScaleRange);
    // Must follow the module size, resolution, pixel rule and scale, since the margins computed
    // next depend on all four. With --quiet-zone 2, 0.33 mm and 300 dpi in whole dots, each margin
    // is 2 * 0.339 = 0.677 mm, not 0.66, and so exactly 8 dots.
    ReadInteger("--quiet-zone", n.quietZone, layout.quietZone, QuietZoneRange);
    // Of the whole-pixel layout and of the terminal drawing in either layout.
    if (n.quietZone && layout.scale == 0)
        layout.marginX = layout.marginY = static_cast<float>(layout.quietZone * DrawnModule(layout));
    Read("--fg", n.foreground, layout.foreground, parseColour);
    Read("--bg", n.background, layout.background, parseColour);
    Read("--rotate", n.rotate, layout.rotation, parseRotation);
    ReadInteger("--depth", n.depth, layout.depth, DepthRange);
    // DepthRange lets 2 to 7 through to this point. Dereferencing n.depth relies on the default
    // depth of Layout being 1 or 8, so that the test can fail only on a value that was given.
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
    // Starts after the program name and stops at "--", behind which every word is data, even one
    // spelled --dots.
    for (std::size_t k = 1; k < words.size() && words[k] != "--"; ++k) {
        if (words[k] != "--dots")
            continue;
        // Digits and points alone make a number. "--dots 0.5 abc" stays as it is, "--dots abc"
        // becomes "--dots=0.8 abc", and a --dots at the very end also gets the default. Data made
        // of digits right after a bare --dots are therefore taken as the diameter.
        const bool number = k + 1 < words.size() && !words[k + 1].empty() &&
                            words[k + 1].find_first_not_of("0123456789.") == std::string::npos;
        if (!number)
            words[k] = "--dots=" + Fixed(DefaultDotDiameter, 1);
    }
    return words;
}

} // namespace

// Returns nothing when help or the version was printed, which the caller treats as success;
// mistakes on the command line leave as Failure with status Usage.
std::optional<Options> ParseOptions(int argc, char** argv)
{
    CLI::App app(std::string(HelpDescription), "ecc200");
    app.footer(std::string(HelpFooter));
    app.set_version_flag("--version", "ecc200 " ECC200_VERSION_STRING);
    // CLI11 keeps references to the members of o and n and writes to them during parse, so both
    // must stay in place until it returns.
    Options o;
    Given n;
    AddInputOptions(app, o, n);
    AddLayoutOptions(app, n);
    AddOutputOptions(app, o, n);
    AddMessageOptions(app, o, n);
    AddBatchOptions(app, o, n);
    AddSizeOptions(app, o, n);
    AddTextOptions(app, o, n);
    // Owns the text that pointers refers to; changing a word or the vector before parse has
    // finished would leave those pointers dangling.
    std::vector<std::string> words = DotsWithTheirDiameter(argc, argv);
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    try {
        // Success and ExtrasError derive from ParseError, so their handlers have to stand before
        // the general one.
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::Success& e) {
        // The help's layout only when the help is shown: it took a tenth of
        // the process that writes one label.
        if (dynamic_cast<const CLI::CallForHelp*>(&e) != nullptr)
            ArrangeHelp(app);
        // Prints the help or the version, so ArrangeHelp has to run before it.
        app.exit(e);
        // As GNU tools: help or a version that did not reach standard output is a failure.
        std::cout.flush();
        if (StartedClosed(STDOUT_FILENO))
            ThrowIo("write", "-", EBADF);
        // Output may fail in the C++ stream or in the C one, so both are checked. When errno holds
        // no reason, EIO stands in, so the failure never carries an error number of 0.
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
    // ApplyLayout and ApplyEncoding fill separate parts of Options and stop at the first failure,
    // so their order decides only which of several mistakes is reported.
    ApplyLayout(n, o);
    ApplyEncoding(n, o);
    ReadInteger("--zero-pad", n.zeroPad, o.zeroPad, ZeroPadRange);
    ReadInteger("--jobs", n.jobs, o.jobs, JobsRange);
    int resumeFrom = 1;
    ReadInteger("--resume-from", n.resumeFrom, resumeFrom, LineRange);
    o.resumeFrom = static_cast<std::size_t>(resumeFrom);
    // Left unset without --format, so that ResolveFormat goes by the output name.
    if (!n.format.empty())
        o.format = formatFromName(n.format);
    return o;
}

} // namespace ecc200::cli
