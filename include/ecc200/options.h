// ecc200 options as people give them: the names, parsers, limits and
// messages of every field of EncodeOptions and OutputOptions that a face (the
// tool, the C API, Python) takes as text or as a number, written once here
// and used by every face.
//
// Each parser is noexcept and gives the value or an Error (InvalidSize for
// sizes, InvalidOption for the rest) with one message for people, which names
// the value given and the accepted form but not the option: the face puts its
// own name for the option in front ("--eci: ", "eci: ", "eci_designator: ").
// - Names are ASCII, in either case: "rect" and "rectangle" alike.
// - Integers are decimal digits as people type them, an optional sign first
//   and leading zeros allowed ("000026" is 26); anything else ("0x10", "1e3",
//   "12a", " 5", "") and values outside the option's range are errors.
// - Decimals are decimal numbers as people write them ("0.7", "300", "1e3",
//   "+2.5", ".5"; no hex, no spaces), finite and representable as float.
// - Sizes are ROWSxCOLUMNS ("16x48", also "16X48"), each side an integer of
//   1 .. LargestSymbolSide; every message writes a size as 16x48.
// checkOptions tells, without data, whether encode would refuse the options
// themselves; encode runs the same checks with the same messages.
#pragma once

#include "ecc200.h"
#include "export.h"
#include "output.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ecc200 {

// One enumerator's name, and another word read as the same (or empty).
template <class Enum> struct EnumName {
    Enum value;
    std::string_view name;
    std::string_view alias = {};
};

// The name tables, one row per enumerator in the enum's order.
inline constexpr std::array<EnumName<Shape>, 3> ShapeNames{{
    {Shape::Square, "square"},
    {Shape::Rectangle, "rectangle", "rect"},
    {Shape::Any, "any"},
}};
inline constexpr std::array<EnumName<Dm144Order>, 2> Dm144OrderNames{{
    {Dm144Order::Iso, "iso"},
    {Dm144Order::Industry, "industry"},
}};
inline constexpr std::array<EnumName<Scheme>, 6> SchemeNames{{
    {Scheme::Ascii, "ascii"},
    {Scheme::C40, "c40"},
    {Scheme::Text, "text"},
    {Scheme::X12, "x12"},
    {Scheme::Edifact, "edifact"},
    {Scheme::Base256, "base256"},
}};
// Standard and Optimal, then each scheme forced, by the scheme's name.
inline constexpr std::array<EnumName<Encodation>, 8> EncodationNames = [] {
    std::array<EnumName<Encodation>, 8> names{{{Encodation::Standard, "standard"}, {Encodation::Optimal, "optimal"}}};
    for (std::size_t i = 0; i < SchemeNames.size(); ++i)
        names[i + 2] = {static_cast<Encodation>(i + 2), SchemeNames[i].name};
    return names;
}();
inline constexpr std::array<EnumName<PixelRule>, 2> PixelRuleNames{{
    {PixelRule::WholeDots, "whole"},
    {PixelRule::Kzpb7, "kzpb7"},
}};
inline constexpr std::array<EnumName<Rotation>, 4> RotationNames{{
    {Rotation::None, "0"},
    {Rotation::Clockwise90, "90"},
    {Rotation::Clockwise180, "180"},
    {Rotation::Clockwise270, "270"},
}};
// The enumerators' own names, for a face that shows the code as a word.
inline constexpr std::array<EnumName<ErrorCode>, 10> ErrorCodeNames{{
    {ErrorCode::None, "None"},
    {ErrorCode::InputTooLong, "InputTooLong"},
    {ErrorCode::DataTooLong, "DataTooLong"},
    {ErrorCode::InvalidSize, "InvalidSize"},
    {ErrorCode::InvalidOption, "InvalidOption"},
    {ErrorCode::InvalidGs1, "InvalidGs1"},
    {ErrorCode::OutOfMemory, "OutOfMemory"},
    {ErrorCode::InvalidHibc, "InvalidHibc"},
    {ErrorCode::Internal, "Internal"},
    {ErrorCode::InvalidText, "InvalidText"},
}};

// Every row names its own enumerator, and every enumerator up to the last has a row.
template <class Enum, std::size_t N> constexpr bool InEnumOrder(const std::array<EnumName<Enum>, N>& names, Enum last)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(names[i].value) != i || names[i].name.empty())
            return false;
    return static_cast<std::size_t>(last) + 1 == N;
}
static_assert(InEnumOrder(ShapeNames, Shape::Any));
static_assert(InEnumOrder(Dm144OrderNames, Dm144Order::Industry));
static_assert(InEnumOrder(SchemeNames, Scheme::Base256));
static_assert(InEnumOrder(EncodationNames, Encodation::Base256));
static_assert(InEnumOrder(RotationNames, Rotation::Clockwise270));
static_assert(InEnumOrder(PixelRuleNames, PixelRule::Kzpb7));
static_assert(InEnumOrder(ErrorCodeNames, ErrorCode::InvalidText));
static_assert(static_cast<int>(Encodation::Ascii) == static_cast<int>(Scheme::Ascii) + 2 &&
              static_cast<int>(Encodation::Base256) == static_cast<int>(Scheme::Base256) + 2);

// The name of an enumerator; "" for a value outside its enum. Every name is
// a string literal: its data() ends in a NUL.
ECC200_EXPORT std::string_view nameOf(Shape value) noexcept;
ECC200_EXPORT std::string_view nameOf(Dm144Order value) noexcept;
ECC200_EXPORT std::string_view nameOf(Scheme value) noexcept;
ECC200_EXPORT std::string_view nameOf(Encodation value) noexcept;
ECC200_EXPORT std::string_view nameOf(ErrorCode value) noexcept;

ECC200_EXPORT Result<Shape> parseShape(std::string_view text) noexcept;
ECC200_EXPORT Result<Dm144Order> parseDm144Order(std::string_view text) noexcept;
ECC200_EXPORT Result<Encodation> parseEncodation(std::string_view text) noexcept;
ECC200_EXPORT Result<PixelRule> parsePixelRule(std::string_view text) noexcept;

// The limits of the integer options, inclusive.
struct IntegerRange {
    int min;
    int max;
};
inline constexpr int MaxScale = 10000;     // pixels a module (OutputOptions::scale)
inline constexpr int MaxQuietZone = 10000; // modules each side (OutputOptions::quietZone)
inline constexpr IntegerRange EciRange{0, MaxEci};
inline constexpr IntegerRange ScaleRange{1, MaxScale};
inline constexpr IntegerRange QuietZoneRange{0, MaxQuietZone};
inline constexpr IntegerRange SideRange{1, LargestSymbolSide}; // each side of a size
// StructuredAppend::symbols, 0 for as few as needed (encodeStructuredAppend refuses 1).
inline constexpr IntegerRange SymbolCountRange{0, MaxStructuredAppendSymbols};
inline constexpr IntegerRange FileIdRange{1, MaxStructuredAppendFileId};
// The fields as they take a number, 0 included: OutputOptions::scale 0 for
// the layout in millimetres, StructuredAppend::fileId 0 for one derived from
// the data.
inline constexpr IntegerRange ScaleFieldRange{0, MaxScale};
inline constexpr IntegerRange FileIdFieldRange{0, MaxStructuredAppendFileId};

// An integer of the range from text; from a number (the C API's and Python's
// values, any width), the same check and the same message.
ECC200_EXPORT Result<int> parseInteger(std::string_view text, IntegerRange range) noexcept;
ECC200_EXPORT Result<int> checkInteger(long long value, IntegerRange range) noexcept;

// A decimal of the range, as float: the layout numbers of OutputOptions.
enum class DecimalRange : std::uint8_t {
    AboveZero, // moduleSize, dpi
    ZeroOrMore // marginX, marginY
};
ECC200_EXPORT Result<float> parseDecimal(std::string_view text, DecimalRange range) noexcept;
ECC200_EXPORT Result<float> checkDecimal(double value, DecimalRange range) noexcept;

// Lengths and resolutions as printers give them, each number read by
// parseDecimal in its range. parseLength: millimetres from "0.33mm", "13mil"
// (thousandths of an inch), "0.013in", or a plain number of millimetres
// ("0.33"), the unit in either case; parseResolution: dots per inch from
// "300", "300dpi" or "12dpmm" (dots per millimetre), above 0. The message
// names the accepted forms.
ECC200_EXPORT Result<float> parseLength(std::string_view text, DecimalRange range) noexcept;
ECC200_EXPORT Result<float> parseResolution(std::string_view text) noexcept;

// A size, "16x48", each side in SideRange (whether it is one of the 48 is
// checkOptions' to tell, with the shape and dmre); checkSize the same for
// two numbers. sizeName writes one as the messages do: "16x48".
ECC200_EXPORT Result<Dimensions> parseSize(std::string_view text) noexcept;
ECC200_EXPORT Result<Dimensions> checkSize(long long rows, long long cols) noexcept;
ECC200_EXPORT std::string sizeName(Dimensions size);

// "RRGGBB" or "RRGGBBAA" in hexadecimal digits, either case, with or without
// a leading '#'; or "C,M,Y,K", four decimals of 0 .. 100 percent (a CMYK
// colour, parseCmyk alone: Colour::cmyk, red, green and blue its plain
// conversion, opaque).
ECC200_EXPORT Result<Colour> parseColour(std::string_view text) noexcept;
ECC200_EXPORT Result<Colour> parseCmyk(std::string_view text) noexcept;

// Degrees clockwise: 0, 90, 180 or 270 (also -90, 360 and the like).
ECC200_EXPORT Result<Rotation> parseRotation(std::string_view text) noexcept;
ECC200_EXPORT Result<Rotation> rotationFromDegrees(long long degrees) noexcept;

// No value when encode takes the options (any data may still be too long);
// else the Error encode gives for them: an option out of range, size and
// minSize together, a size that is none of the 48 or not allowed, a minimum
// that no allowed size reaches.
ECC200_EXPORT std::optional<Error> checkOptions(const EncodeOptions& options) noexcept;

} // namespace ecc200
