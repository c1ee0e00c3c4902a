#include "corpus.h"

#include "sizes/symbol_sizes.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <random>

namespace bench {

namespace {

constexpr unsigned Seed = 16022;
constexpr int InputsPerClass = 40;

class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    std::string From(std::string_view alphabet, int length)
    {
        std::string s;
        for (int i = 0; i < length; ++i)
            s += alphabet[static_cast<std::size_t>(Int(0, static_cast<int>(alphabet.size()) - 1))];
        return s;
    }
    std::string Digits(int length) { return From("0123456789", length); }
    std::string Capitals(int length) { return From("ABCDEFGHIJKLMNOPQRSTUVWXYZ", length); }
    std::string Small(int length) { return From("abcdefghijklmnopqrstuvwxyz", length); }
    template <class T, std::size_t N> const T& Pick(const T (&items)[N])
    {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
    }

  private:
    std::mt19937 rng_;
};

// GTIN, expiry, batch and serial, fields of variable length ended by GS (29).
std::string Gs1(Generator& g)
{
    std::string s = "01" + g.Digits(14) + "17" + g.Digits(6);
    if (g.Int(0, 1))
        s += "3103" + g.Digits(6);
    s += "10" + g.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", g.Int(4, 12)) + '\x1D';
    return s + "21" + g.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", g.Int(6, 20));
}

std::string Url(Generator& g)
{
    static const char* const hosts[] = {"www.example.com", "shop.example.org", "id.example.net", "example.io"};
    std::string s = std::string(g.Int(0, 3) ? "https://" : "http://") + g.Pick(hosts);
    for (int i = g.Int(1, 4); i > 0; --i)
        s.append("/").append(g.Small(g.Int(2, 10)));
    if (g.Int(0, 1))
        s.append("?id=").append(g.Digits(g.Int(4, 12))).append("&lang=").append(g.Small(2));
    if (g.Int(0, 2) == 0)
        s.append("&ref=").append(g.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 8));
    return s;
}

std::string PartNumber(Generator& g)
{
    static const char* const prefixes[] = {"SN-", "PN ", "REF ", "LOT/", "P/N ", ""};
    std::string s = g.Pick(prefixes);
    for (int i = g.Int(2, 6); i > 0; --i) {
        s += g.Int(0, 2) ? g.Digits(g.Int(2, 6)) : g.Capitals(g.Int(1, 4));
        if (i > 1)
            s += g.From("-/-/. ", 1);
    }
    return s;
}

// Header and fields of a French 2D-Doc: capitals, digits, '/' and spaces.
std::string TwoDDoc(Generator& g)
{
    std::string s = "DC02FR" + g.Capitals(4) + g.Digits(4) + g.Capitals(4) + "01FR";
    for (int i = g.Int(3, 8); i > 0; --i)
        s += g.Digits(2) + g.Capitals(g.Int(3, 12)) + (g.Int(0, 1) ? "/" : " ") + g.Capitals(g.Int(2, 10)) + "\x1D";
    return s + "\x1F" + g.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567", g.Int(40, 90));
}

std::string Edifact(Generator& g)
{
    static const char* const tags[] = {"UNH", "BGM", "DTM", "NAD", "LIN", "QTY", "MOA", "UNT", "RFF", "PIA"};
    std::string s = "UNB+UNOC:3+" + g.Capitals(g.Int(4, 10)) + "+" + g.Capitals(g.Int(4, 10)) + "+" + g.Digits(6) +
                    ":" + g.Digits(4) + "'";
    for (int i = g.Int(2, 10); i > 0; --i)
        s += std::string(g.Pick(tags)) + "+" + g.Digits(g.Int(1, 4)) + ":" + g.Capitals(g.Int(1, 6)) + "+" +
             g.Digits(g.Int(1, 9)) + "'";
    return s;
}

std::string X12(Generator& g)
{
    static const char* const tags[] = {"ISA", "GS", "ST", "BEG", "N1", "PO1", "CTT", "SE", "REF", "DTM"};
    std::string s;
    for (int i = g.Int(2, 8); i > 0; --i) {
        s += g.Pick(tags);
        for (int f = g.Int(1, 6); f > 0; --f)
            s.append("*").append(g.Int(0, 1) ? g.Digits(g.Int(1, 9)) : g.Capitals(g.Int(1, 8)));
        s += g.Int(0, 3) ? "\r" : ">";
    }
    return s;
}

std::string Latin1(Generator& g)
{
    static const char* const words[] = {"Caf\xE9",
                                        "cr\xE8me",
                                        "br\xFBl\xE9"
                                        "e",
                                        "Stra\xDF"
                                        "e",
                                        "M\xFCller",
                                        "Gar\xE7on",
                                        "\xE0",
                                        "la",
                                        "und",
                                        "d\xE9j\xE0",
                                        "na\xEFve",
                                        "\xC9t\xE9",
                                        "Z\xFCrich",
                                        "Se\xF1or",
                                        "le",
                                        "des",
                                        "F\xF6rde",
                                        "no\xEBl"};
    std::string s;
    for (int i = g.Int(3, 30); i > 0; --i)
        s += std::string(g.Pick(words)) + (g.Int(0, 5) ? " " : ", ");
    return s;
}

std::string Binary(Generator& g)
{
    std::string s;
    for (int i = g.Int(10, 400); i > 0; --i) {
        const int b = g.Int(0, 255);
        s += static_cast<char>(b == '~' || b == 0 ? b + 1 : b); // the exported function stops at zero
    }
    return s;
}

std::string DigitRun(Generator& g)
{
    std::string s = g.Digits(g.Int(20, 900));
    if (g.Int(0, 1))
        s.insert(static_cast<std::size_t>(g.Int(0, static_cast<int>(s.size()))), g.Capitals(g.Int(1, 3)));
    return s;
}

std::string MixedCase(Generator& g)
{
    std::string s;
    for (int i = g.Int(2, 20); i > 0; --i) {
        const int kind = g.Int(0, 3);
        s += kind == 0   ? g.Capitals(g.Int(1, 6))
             : kind == 1 ? g.Small(g.Int(1, 8))
             : kind == 2 ? g.Digits(g.Int(1, 4))
                         : g.From(" .,-_:;!?", 1);
    }
    return s;
}

// The square of `rows` modules, by its place among the squares; -1 for none.
int SizeIndex(int rows)
{
    for (std::size_t i = 0; i < ecc200::SquareSizes.size(); ++i)
        if (ecc200::SquareSizes[i].rows == rows)
            return static_cast<int>(i);
    return -1;
}

std::string Shown(const std::string& s)
{
    std::string out;
    for (const char c : s.substr(0, 40)) {
        const auto b = static_cast<unsigned char>(c);
        constexpr const char* Hex = "0123456789ABCDEF";
        if (b >= 32 && b < 127 && c != '|' && c != '`') {
            out.push_back(c);
        } else {
            out.append("\\x");
            out.push_back(Hex[b >> 4]);
            out.push_back(Hex[b & 15]);
        }
    }
    return s.size() > 40 ? out + "…" : out;
}

} // namespace

std::vector<CorpusClass> Corpus()
{
    Generator g(Seed);
    struct Maker {
        const char* name;
        std::string (*make)(Generator&);
    };
    static constexpr Maker makers[] = {
        {"GS1 element strings", Gs1},
        {"URLs", Url},
        {"serial and part numbers", PartNumber},
        {"2D-Doc style", TwoDDoc},
        {"EDIFACT style", Edifact},
        {"X12 style", X12},
        {"Latin-1 text", Latin1},
        {"binary", Binary},
        {"long digit runs", DigitRun},
        {"mixed case", MixedCase},
    };
    std::vector<CorpusClass> corpus;
    for (const Maker& m : makers) {
        CorpusClass c{m.name, {}};
        for (int i = 0; i < InputsPerClass; ++i)
            c.inputs.push_back(m.make(g));
        corpus.push_back(std::move(c));
    }
    return corpus;
}

namespace {

struct Count {
    int larger = 0, smaller = 0, failed = 0, mostSizes = 0;
    // zxing-cpp's rectangles, by area against ecc200 optimal among the squares
    // and rectangles
    int rectangles = 0, rectanglesLarger = 0, rectanglesSmaller = 0;
};

int Area(ecc200::Dimensions d)
{
    return d.rows * d.cols;
}

// The sizes of one class against ecc200's optimal encoder (`ours`), per
// encoder; the first examples of larger symbols go to `examples` by encoder.
struct ClassCounts {
    std::vector<Count> counts;
    int anySmaller = 0; // inputs on which some encoder is smaller
};

ClassCounts CountClass(const CorpusClass& c, const std::vector<Encoder>& encoders, const Encoder& ours,
                       std::map<std::string, std::string>& examples)
{
    ClassCounts result{std::vector<Count>(encoders.size()), 0};
    for (const std::string& input : c.inputs) {
        const int best = SizeIndex(ours.encode(input));
        bool smaller = false;
        for (std::size_t e = 0; e < encoders.size(); ++e) {
            const int rows = encoders[e].encode(input);
            const int size = SizeIndex(rows);
            Count& n = result.counts[e];
            if (rows < 0) {
                // Its own choice among squares and rectangles, so ecc200's among the same.
                ++n.rectangles;
                const int theirs = Area(ZxingSymbol(input)), oursAny = Area(OptimalAnyShape(input));
                if (theirs > oursAny) {
                    ++n.rectanglesLarger;
                    std::string& list = examples[std::string(encoders[e].name) + " (rectangles)"];
                    if (std::count(list.begin(), list.end(), '\n') < 3)
                        list += "  - `" + Shown(input) + "` (" + c.name + "): " + std::to_string(theirs) +
                                " modules against " + std::to_string(oursAny) + "\n";
                } else if (theirs < oursAny) {
                    ++n.rectanglesSmaller;
                    smaller = true;
                }
            } else if (size < 0) {
                ++n.failed;
            } else if (size > best) {
                ++n.larger;
                n.mostSizes = std::max(n.mostSizes, size - best);
                std::string& list = examples[encoders[e].name];
                if (std::count(list.begin(), list.end(), '\n') < 3)
                    list += "  - `" + Shown(input) + "` (" + c.name + "): " + std::to_string(size - best) +
                            " size(s) larger\n";
            } else if (size < best) {
                ++n.smaller;
                smaller = true;
            }
        }
        result.anySmaller += smaller ? 1 : 0;
    }
    return result;
}

} // namespace

int WriteSizeTable(std::ostream& out, const std::vector<CorpusClass>& corpus, const std::vector<Encoder>& all)
{
    // The peers and the standard planner (the exported function gives the same symbols).
    std::vector<Encoder> encoders;
    const Encoder* ours = nullptr;
    for (const Encoder& e : all) {
        if (std::string(e.name) == OptimalEncoderName)
            ours = &e;
        else if (std::string(e.name) != ExportedName)
            encoders.push_back(e);
    }
    out << "## Symbol size against the peers: the corpus\n\n"
        << "Every input encoded as a square by each encoder; per class and encoder, how many of its symbols are "
           "larger than ecc200's optimal one (most sizes larger in brackets), and how many smaller. ecc200::encode "
           "is the standard planner (what the KZPB7 functions write). zxing-cpp's writer (1.4, as packaged) "
           "takes no shape option and chooses rectangles for some inputs: those are counted apart, by area "
           "(modules) against ecc200's optimal symbol among the same sizes (squares and rectangles, "
           "`Shape::Any`).\n\n| class | inputs |";
    for (const Encoder& e : encoders)
        out << ' ' << e.name << " larger (most) / smaller |";
    out << "\n|---|---:|";
    for (std::size_t e = 0; e < encoders.size(); ++e)
        out << "---:|";
    out << '\n';
    std::map<std::string, std::string> examples;
    int peerSmaller = 0;
    for (const CorpusClass& c : corpus) {
        const ClassCounts counts = CountClass(c, encoders, *ours, examples);
        peerSmaller += counts.anySmaller;
        out << "| " << c.name << " | " << c.inputs.size() << " |";
        for (const Count& n : counts.counts) {
            out << ' ' << n.larger << " (" << n.mostSizes << ") / " << n.smaller;
            if (n.rectangles)
                out << "; " << n.rectangles << " rectangles: " << n.rectanglesLarger << " larger / "
                    << n.rectanglesSmaller << " smaller";
            if (n.failed)
                out << "; " << n.failed << " failed";
            out << " |";
        }
        out << '\n';
    }
    out << "\nInputs on which any encoder's symbol is smaller than ecc200's optimal one: " << peerSmaller
        << ".\n\nExamples of larger symbols:\n\n";
    for (const auto& [name, list] : examples)
        out << "- " << name << ":\n" << list;
    out << '\n';
    return peerSmaller;
}

} // namespace bench
