// The optimal encoder on a corpus, its text encoded as text: the benchmark's
// realistic inputs by class (bench/corpus.cpp), random binary of 20 to 1500
// bytes, and text in many scripts. Inputs that are UTF-8 go in as text (zint
// in its Unicode mode, which converts text and chooses its ECI), the others
// as bytes. Each symbol is never larger than zint's default as a square,
// nor (where zxing-cpp's writer takes the input: bytes, or text within
// ISO/IEC 8859-1) than zxing-cpp's by area among squares and rectangles; and
// reads back to the same text (zxing-cpp, which applies the ECI) and, with no
// ECI, to the same bytes (libdmtx).
#include "corpus.h"
#include "encodation/charsets/text.h"
#include "support/test_support.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>

namespace ecc200 {
namespace {

// Sentences of each script, and a mix of them.
const std::map<std::string, std::vector<std::string>>& Scripts()
{
    static const std::map<std::string, std::vector<std::string>> scripts{
        {"Latin-1", {"café crème", "Größe über Straße, Köln", "São Paulo, Coração, Ação", "Ærø København Ål"}},
        {"Latin-2", {"Zażółć gęślą jaźń", "Příliš žluťoučký kůň úpěl ďábelské ódy", "Árvíztűrő tükörfúrógép"}},
        {"Greek", {"Ελληνικά κείμενο", "Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο"}},
        {"Cyrillic", {"Жизнь прекрасна", "Съешь же ещё этих мягких французских булок, да выпей чаю"}},
        {"Hebrew", {"שלום עולם", "דג סקרן שט בים מאוכזב ולפתע מצא חברה"}},
        {"Arabic", {"مرحبا بالعالم", "نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر"}},
        {"Thai", {"สวัสดีครับ", "เป็นมนุษย์สุดประเสริฐเลิศคุณค่า"}},
        {"Japanese", {"日本語のテキスト", "いろはにほへと ちりぬるを わかよたれそ つねならむ", "東京都千代田区1-2-3"}},
        {"Chinese", {"中文文本测试", "我能吞下玻璃而不伤身体。", "北京市朝阳区建国路88号"}},
        {"mix",
         {"mix: Жизнь 日本 中文", "Preis 12,50 € — Größe XL", "https://example.org/~jürgen/café?q=Größe",
          "Москва → 東京 → Paris"}},
    };
    return scripts;
}

std::vector<std::string> RandomBinary()
{
    std::mt19937 random(16022);
    std::vector<std::string> inputs;
    for (const int length : {20, 60, 200, 500, 1000, 1500}) {
        std::string s(static_cast<std::size_t>(length), '\0');
        for (char& c : s)
            c = static_cast<char>(random() % 256);
        inputs.push_back(s);
    }
    return inputs;
}

int ZintRows(const std::string& input, bool text)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->input_mode = text ? UNICODE_MODE : DATA_MODE;
    symbol->option_3 = DM_SQUARE;
    const int status =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
    const int rows = status < ZINT_ERROR ? symbol->rows : 0;
    ZBarcode_Delete(symbol);
    return rows;
}

// zxing-cpp's symbol's area, 0 where its writer does not take the input.
int ZxingArea(const Text& text)
{
    if (std::any_of(text.codes.begin(), text.codes.end(), [](char32_t c) { return c > 0xFF; }))
        return 0;
    const std::wstring wide(text.codes.begin(), text.codes.end());
    try {
        const auto m = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix).setMargin(0).encode(wide, 0, 0);
        return m.width() * m.height();
    } catch (...) {
        return 0;
    }
}

// "" when the input is encoded no larger than the peers and reads back.
std::string Check(const std::string& input)
{
    Text text;
    const bool isText = !ReadText(test::Bytes(input), text);
    if (!isText) { // bytes: each a character to the writer that takes characters
        text.codes.clear();
        for (const char c : input)
            text.codes.push_back(static_cast<unsigned char>(c));
    }
    const EncodeOptions options{.encodation = Encodation::Optimal, .text = isText};
    const auto symbol = encode(input, options);
    if (!symbol)
        return "not encoded: " + symbol.error().message;
    if (const int zint = ZintRows(input, isText); zint > 0 && symbol->rows > zint)
        return std::to_string(symbol->rows) + " rows where zint has " + std::to_string(zint);
    EncodeOptions any = options;
    any.shape = Shape::Any;
    const auto rectangle = encode(input, any);
    if (const int zxing = ZxingArea(text); rectangle && zxing > 0 && rectangle->rows * rectangle->cols > zxing)
        return std::to_string(rectangle->rows * rectangle->cols) + " modules where zxing-cpp has " +
               std::to_string(zxing);
    // zxing-cpp reads 144 x 144 in the industry order only.
    EncodeOptions read = options;
    read.dm144Order = Dm144Order::Industry;
    const auto forZxing = symbol->rows == LargestSymbolSide ? encode(input, read) : symbol;
    const auto zxing =
        test::ReadWithZxingFully(test::RenderModules(forZxing->bitPattern(), forZxing->rows, forZxing->cols));
    if (!zxing || (isText ? zxing->text : zxing->bytes) != input)
        return "zxing-cpp read " + (zxing ? zxing->text : std::string("nothing"));
    const bool eci =
        std::any_of(symbol->segments.begin(), symbol->segments.end(), [](const Segment& s) { return s.eci != NoEci; });
    if (!eci) {
        std::string bytes; // ISO/IEC 8859-1, or the bytes themselves
        for (const char32_t c : text.codes)
            bytes += static_cast<char>(c);
        const auto dmtx = test::ReadWithDmtx(test::RenderModules(symbol->bitPattern(), symbol->rows, symbol->cols));
        if (dmtx != bytes)
            return "libdmtx read " + (dmtx ? *dmtx : std::string("nothing"));
    }
    return "";
}

struct CorpusCase {
    std::string name;
    std::vector<std::string> inputs;
};

void PrintTo(const CorpusCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.inputs.size() << " inputs)";
}

std::vector<CorpusCase> Cases()
{
    std::vector<CorpusCase> cases;
    for (const bench::CorpusClass& c : bench::Corpus())
        cases.push_back({c.name, c.inputs});
    cases.push_back({"random binary", RandomBinary()});
    for (const auto& [script, inputs] : Scripts())
        cases.push_back({"UTF-8 text " + script, inputs});
    return cases;
}

class Corpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(Corpus, NoLargerThanThePeersAndReadsBack)
{
    ASSERT_FALSE(GetParam().inputs.empty());
    int failures = 0;
    for (const std::string& input : GetParam().inputs)
        if (const std::string f = Check(input); !f.empty() && ++failures <= 5)
            ADD_FAILURE() << input.substr(0, 60) << ": " << f;
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Optimal, Corpus, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    for (const char c : info.param.name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
});

} // namespace
} // namespace ecc200
