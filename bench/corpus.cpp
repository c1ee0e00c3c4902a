#include "corpus.h"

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

} // namespace bench
