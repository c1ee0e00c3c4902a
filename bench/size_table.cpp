// The corpus's symbol sizes against the peers (corpus.h).
#include "corpus.h"

#include "sizes/symbol_sizes.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace bench {

namespace {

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
           "larger than ecc200's optimal one (most sizes larger in brackets), and how many smaller. ecc200 standard "
           "is the standard planner (what the KZPB7 functions write; the library's default is the optimal encoder). "
           "zxing-cpp's writer (1.4, as packaged) "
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
