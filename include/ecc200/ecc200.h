// ecc200: Data Matrix ECC 200 symbols (ISO/IEC 16022) from bytes, C++ API.
//
// encode(data) runs the whole road: the bytes as they stand (or, with
// EncodeOptions::tildeEscapes, "~ddd" written as byte ddd, 0..127),
// encodation (by default the optimal encoder, the fewest codewords in all six
// schemes; see Encodation for the standard planner and forced schemes),
// the size (by default the
// smallest of the 24 squares 10 x 10 .. 144 x 144; see EncodeOptions for the
// rectangles and a fixed size), randomised padding, Reed-Solomon check words
// and module placement. It returns the symbol, or an error (a code and a
// message) when the input is longer than MaxInputBytes, needs more data
// codewords than the allowed sizes hold, an option is out of range, or memory
// runs out. <ecc200/options.h> reads options from text and numbers, with the
// same checks and messages. It never throws and shares no mutable state: any number of threads
// may call it at once.
//
// The process-wide KZPB7 functions of <ecc200/kzpb7.h> are a thin layer over
// this API for existing hosts.
#pragma once

#include <ecc200/core/vocabulary.h>
#include <ecc200/export.h>
#include <ecc200/version.h> // ECC200_VERSION_STRING, ECC200_VERSION and its parts

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ecc200 {

// MaxInputBytes, MaxDataCodewords, Dm144Order, Shape, Dimensions, Scheme,
// Segment and the ModuleGrid that Symbol extends come from include/ecc200/core/vocabulary.h.

// How the data become codewords. Standard is the fixed look-ahead planner (what
// the KZPB7 functions write). Optimal (the default) gives the first of the allowed sizes
// (see EncodeOptions) that any valid encodation of the data fits, in all six
// schemes, with the fewest codewords for that size. The others force one
// scheme: every character the scheme can carry goes into it, and ASCII takes
// only what it cannot (for X12 and EDIFACT, characters outside their sets;
// for every scheme, the fewest characters that its triplets or quadruplets
// and its end of data leave over, as late in the data as they can be), so a
// forced scheme may need a larger symbol than Optimal. Every encodation takes
// the message options alike (GS1, ECI, reader programming, macros, structured
// append): the header codewords come first, each ECI designator in ASCII
// between its pieces, and FNC1 inside GS1 data is ASCII 232 or the C40 / Text
// Shift 2 value 27 (never X12, EDIFACT or Base256).
enum class Encodation : std::uint8_t { Standard, Optimal, Ascii, C40, Text, X12, Edifact, Base256 };

// Extended Channel Interpretation: the ECI designator names how readers are
// to interpret the bytes that follow (26: UTF-8; 3: ISO/IEC 8859-1, the
// readers' default). Values 0..999999; NoEci writes none (NoEci and MaxEci
// come from <ecc200/core/vocabulary.h>). Bytes behind ECI 26 must be UTF-8 as
// RFC 3629 defines it (no surrogates, no overlong forms, nothing above
// U+10FFFF), after any tilde escapes: else InvalidText.
inline constexpr int EciUtf8 = 26;

// The sizes: `shape` chooses among the 24 squares, the 6 rectangles of
// ISO/IEC 16022 (8 x 18 .. 16 x 48) or both, taking the smallest by area that
// holds the data (a tie goes to the square); `dmre` adds the 18 rectangles of
// ISO/IEC 21471 (8 x 48 .. 26 x 64), which some readers do not read, to the
// rectangles. `size` asks for exactly one of the 48 sizes whatever the shape
// (a DMRE one needs `dmre`): data that do not fit it give DataTooLong, a size
// that is none of the table's InvalidSize. `minSize` keeps the allowed sizes
// with at least its rows and at least its columns (InvalidSize when none is);
// `size` and `minSize` together are InvalidOption.
struct EncodeOptions {
    Dm144Order dm144Order = Dm144Order::Iso; // applies to 144 x 144 only
    Shape shape = Shape::Square;
    bool dmre = false;    // also the rectangles of ISO/IEC 21471
    Dimensions size{};    // exactly this size: the data must fit it
    Dimensions minSize{}; // the smallest allowed size at least this large
    Encodation encodation = Encodation::Optimal;
    // Off (the default): every byte is encoded as it stands. On: "~ddd" writes
    // byte ddd (0..127), exactly as the KZPB7 functions always do (see
    // escapeTildes and irregularTildeEscapes).
    bool tildeEscapes = false;
    // GS1 element strings, bracketed "[01]09506000134352[10]ABC", parenthesised
    // "(01)09506000134352(10)ABC" or raw with GS (29) after variable-length
    // ones: FNC1 first, FNC1 after each variable-length element string.
    bool gs1 = false;
    bool gs1Validation = true; // check GS1 data against the syntax dictionary
    // GS1 data only: the separator after a variable-length element string is
    // the data byte GS (29) instead of FNC1, as some regulations ask; FNC1
    // stays first. Readers give GS back in both cases.
    bool gsSeparator = false;
    // A GS1 Digital Link URI ("https://id.gs1.org/01/09506000134352?17=201225"),
    // checked as readGs1DigitalLink checks it (unless gs1Validation is off)
    // and encoded as it stands, as plain data without FNC1: the form the
    // Digital Link standard gives for Data Matrix. Not with gs1.
    bool gs1DigitalLink = false;
    // HIBC data (LIC primary and secondary data, or PAS) as printed between
    // the flag '+' and the check character, without either ("A123BJC5D6E71"):
    // checked (the labeler identification code, each field's length and form,
    // every date, HIBC's character set; InvalidHibc) and encoded with '+'
    // before and the modulo-43 check character after, which are never typed
    // in. Not with gs1 or gs1DigitalLink.
    bool hibc = false;
    int eci = NoEci; // ECI designator at the start, 0..999999
    // The data are text, UTF-8 (false: bytes, encoded as they stand). Text
    // whose every character is in ISO/IEC 8859-1 is written in it without a
    // designator, as readers assume; other text in the character set that
    // needs the fewest codewords (the optimal encoder: in stretches of
    // several sets where switching part-way needs fewer; the other
    // encodations: the one set that takes the fewest bytes), behind its ECI
    // designator. With `eci`, the text in the set of that ECI (InvalidOption,
    // naming the first character it lacks, when it cannot carry the text, or
    // names no set). Not UTF-8: InvalidOption. No effect on GS1 data.
    bool text = false;
    bool readerProgramming = false; // codeword 234 first (not with GS1)
    // Data that begin with "[)>" RS "05" GS (or "06") and end with RS EOT are
    // written with macro codeword 236 (237) in place of header and trailer.
    bool macros = true;
};

// Why no symbol came back.
enum class ErrorCode : std::uint8_t {
    None,
    InputTooLong,  // more than MaxInputBytes bytes
    DataTooLong,   // needs more data codewords than the allowed sizes hold
    InvalidSize,   // a size the options name is none of the table's, or not allowed
    InvalidOption, // an option out of range, or options that contradict each other
    InvalidGs1,    // GS1 data that break a rule of the syntax dictionary
    OutOfMemory,
    InvalidHibc, // HIBC data that break a rule of their data structures
    Internal,    // a fault of the library itself, never of the input (please report it)
    InvalidText, // bytes that are not the text their ECI names (ECI 26: UTF-8, RFC 3629)
};

struct Error {
    ErrorCode code = ErrorCode::None;
    std::string message; // for people: "needs 57 data codewords; 16x48 holds 49"
};

// A value or the reason there is none; used like std::optional.
template <class T> class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool has_value() const noexcept { return value_.has_value(); }
    explicit operator bool() const noexcept { return has_value(); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return *std::move(value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    const Error& error() const noexcept { return error_; }
    operator std::optional<T>() const& { return value_; }
    operator std::optional<T>() && { return std::move(value_); }
    friend bool operator==(const Result& r, std::nullopt_t) noexcept { return !r.has_value(); }

  private:
    std::optional<T> value_;
    Error error_;
};

// rows x cols modules (ModuleGrid: a square, 10 .. 144, or a rectangle,
// 8 x 18 .. 26 x 64; dark(row, column), bitPattern() as '0'/'1' text), its
// shape, and how it came about.
struct Symbol : ModuleGrid {
    bool dmre = false;       // one of the rectangles of ISO/IEC 21471
    Dimensions regions{};    // data regions, down x across: 1 x 1 .. 6 x 6, 1 x 2 .. 1 x 6
    Dimensions regionSize{}; // data modules of one region, its frame excluded
    // The codeword sequence the symbol carries: the padded data codewords,
    // then the interleaved check words.
    std::vector<std::uint8_t> codewords;
    int dataCodewords = 0;     // data capacity of the size (codewords before the check words)
    int usedDataCodewords = 0; // of which the encoded data itself, before padding
    int blocks = 0;            // interleaved Reed-Solomon blocks
    std::vector<Segment> segments;
    bool operator==(const Symbol&) const = default;
};

ECC200_EXPORT Result<Symbol> encode(std::span<const std::uint8_t> data, const EncodeOptions& options = {}) noexcept;
ECC200_EXPORT Result<Symbol> encode(std::string_view data, const EncodeOptions& options = {}) noexcept;

// Data in stretches of different interpretation: each segment's bytes behind
// its own ECI designator (none for NoEci, which only the first may have).
// options.eci must be NoEci and options.gs1 false; tilde escapes apply to each
// segment. Segment offsets of the Symbol count through all segments' bytes.
struct EciSegment {
    int eci = NoEci;
    std::string_view bytes;
    // UTF-8 text (or with options.text), converted to the set of the ECI,
    // or without one (the first segment only) to ISO/IEC 8859-1.
    bool text = false;
};
ECC200_EXPORT Result<Symbol> encode(std::span<const EciSegment> segments, const EncodeOptions& options = {}) noexcept;

// The character set readers read the bytes after an ECI designator in, by
// the name it is registered under ("ISO-8859-5", "Shift_JIS", "UTF-8"), for
// the ECIs text is converted to (options.text; 1 and 3 both ISO-8859-1),
// and NoEci, whose bytes readers read as ISO-8859-1; "" for any other ECI.
// For Segment::eci, as the segments of a Symbol of text carry it.
ECC200_EXPORT std::string_view characterSetName(int eci) noexcept;

// Whether `data` are valid UTF-8 holding a character beyond ASCII: what the
// tool and the C API encode as text (EncodeOptions::text) unless told the
// data are bytes. False for ASCII alone, for anything not UTF-8 and for "".
ECC200_EXPORT bool isTextBeyondAscii(std::string_view data) noexcept;

// Structured append (ISO/IEC 16022 5.6): the data split over 2 to 16
// symbols, each opening with codeword 233, its position and the count, and
// the file identification shared by the set. The symbols come back in order.
// With `symbols` 0 the data take as few symbols as they need, split evenly;
// an error when more than 16 would be needed, or when the data do not fit in
// the count asked for. GS1 data get FNC1 in every symbol; an ECI designator
// is repeated in every symbol. Not with reader programming; never macros.
// Input up to MaxStructuredAppendSymbols x MaxInputBytes bytes.
inline constexpr int MinStructuredAppendSymbols = 2;
inline constexpr int MaxStructuredAppendSymbols = 16;
inline constexpr int MaxStructuredAppendFileId = 254 * 254;
struct StructuredAppend {
    int symbols = 0; // 2..16, or 0 for as few as needed
    int fileId = 0;  // 1..MaxStructuredAppendFileId, or 0 for one derived from the data
};
ECC200_EXPORT Result<std::vector<Symbol>> encodeStructuredAppend(std::span<const std::uint8_t> data,
                                                                 const EncodeOptions& options = {},
                                                                 const StructuredAppend& append = {}) noexcept;
ECC200_EXPORT Result<std::vector<Symbol>> encodeStructuredAppend(std::string_view data,
                                                                 const EncodeOptions& options = {},
                                                                 const StructuredAppend& append = {}) noexcept;

// The GS1 element strings of `data` (in any of the forms options.gs1 reads),
// in order, with the dictionary's title of each AI ("" for an AI it does not
// know, with options.gs1Validation false); InvalidGs1 with the first problem
// otherwise. Tilde escapes apply as options.tildeEscapes says.
struct Gs1ElementString {
    std::string ai;
    std::string data;
    std::string title;
};
ECC200_EXPORT Result<std::vector<Gs1ElementString>> readGs1(std::string_view data,
                                                            const EncodeOptions& options = {}) noexcept;

// A GS1 Digital Link URI taken apart and checked: the scheme (http or https),
// the domain and any path of its own, the primary key and its key qualifiers
// in the order the syntax dictionary gives, data attributes as query
// parameters, values percent-encoded where the Digital Link grammar asks, and
// every element string against the dictionary as readGs1 checks it (check
// digits, dates, pairings). A GTIN of 8, 12 or 13 digits becomes the 14-digit
// one. InvalidGs1 names the part of the URI, the AI, the rule and the
// character: "primary key (01) GTIN: check digit should be 2, not 3
// (character 38)".
struct Gs1DigitalLink {
    std::string stem;                       // "https://id.gs1.org", with any path of the domain's own
    std::vector<Gs1ElementString> elements; // primary key, key qualifiers, data attributes, in the URI's order
    std::string elementStrings;             // the same bracketed: "[01]09506000134352[17]201225"
};
ECC200_EXPORT Result<Gs1DigitalLink> readGs1DigitalLink(std::string_view uri) noexcept;

// GS1 element strings (any form readGs1 reads; tilde escapes as the options
// say; always checked) as a Digital Link URI on `stem`, such as
// "https://example.com" or "https://example.com/products": the first primary
// key among them with its key qualifiers in the path, the others as data
// attributes in the order given. InvalidGs1 when the data break a rule, hold
// no primary key or an element string the URI cannot carry, or the stem is
// not a scheme, a domain and a path.
ECC200_EXPORT Result<std::string> gs1DigitalLinkUri(std::string_view gs1Data, std::string_view stem,
                                                    const EncodeOptions& options = {}) noexcept;

// HIBC data (as EncodeOptions::hibc takes them: between the flag and the
// check character, without either) as the symbol carries them: '+', the data
// checked, and the modulo-43 check character ("A123BJC5D6E71" gives
// "+A123BJC5D6E71G"). InvalidHibc names the field, the rule and the
// character. Tilde escapes apply as options.tildeEscapes says.
ECC200_EXPORT Result<std::string> hibcMessage(std::string_view data, const EncodeOptions& options = {}) noexcept;

// Data codewords the input needs under every option (escapes, GS1, ECI,
// reader programming, macros, encodation and the sizes it ends for), with no
// upper limit: what the message of DataTooLong counts. The Error encode
// gives otherwise (input longer than MaxInputBytes, options out of range,
// invalid GS1 data, no memory).
ECC200_EXPORT Result<int> dataCodewordsNeeded(std::span<const std::uint8_t> data,
                                              const EncodeOptions& options = {}) noexcept;

// The 48 sizes in the table's order: the 24 squares, the 6 rectangles of
// ISO/IEC 16022, the 18 of ISO/IEC 21471 (dmre).
struct SizeInfo {
    Dimensions size;
    Dimensions regions; // down x across
    int dataCodewords;
    bool dmre;
};
ECC200_EXPORT std::span<const SizeInfo> symbolSizes() noexcept;

// The escaped form of raw bytes: every '~' written as "~126", so that the
// bytes reach the symbol exactly as they stand.
ECC200_EXPORT std::string escapeTildes(std::string_view raw);

// The bytes that `data` writes with tilde escapes on (what encode reads with
// tildeEscapes, which on these bytes would then be off), and in the same pass
// the escapes that irregularTildeEscapes gives. OutOfMemory only.
struct EscapedData {
    std::string bytes;
    std::vector<std::size_t> irregular;
};
ECC200_EXPORT Result<EscapedData> readTildeEscapes(std::string_view data) noexcept;

// With escapes on, the escapes that do not write the byte their text reads
// as, by the byte offset of their tilde: "~ddd" other than three digits of
// 000..127 ("~200" writes nothing, "~12a" writes byte 12 and drops the 'a')
// and a tilde with fewer than three bytes after it (kept as it is). Empty
// when there are none (or no memory).
ECC200_EXPORT std::vector<std::size_t> irregularTildeEscapes(std::string_view data) noexcept;

} // namespace ecc200
