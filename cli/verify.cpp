#include "cli/verify.h"

#include "cli/failure.h"
#include "cli/verify_image.h"
#include "cli/verify_readers.h"
#include "gs1/element_strings.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ecc200::cli {

namespace {

constexpr int LargestSide = 144;
#if defined(ECC200_VERIFY_MODULE)
// The module's path: beside the tool (the build tree), else where the install
// puts it, relative to the tool's folder (ECC200_VERIFY_MODULE, from bin/ to
// lib/ecc200/ecc200-verify.so or its like).
std::vector<std::string> ModuleCandidates()
{
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        return {};
    std::string folder(self.data(), static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    return {folder + "ecc200-verify.so", folder + ECC200_VERIFY_MODULE};
}

const VerifyReaders* FromModule(const std::string& path, std::string& why)
{
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        why = error != nullptr ? error : path;
        return nullptr;
    }
    using Entry = const VerifyReaders* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, VerifyReadersEntry));
    const VerifyReaders* readers = entry != nullptr ? entry() : nullptr;
    if (readers == nullptr || readers->layout != VerifyReadersLayout ||
        std::strcmp(readers->version, ECC200_VERSION_STRING) != 0) {
        why = path + " is not the readers' module of ecc200 " ECC200_VERSION_STRING;
        ::dlclose(module);
        return nullptr;
    }
    return readers; // loaded for good
}
#endif

// The readers, found once: those of a program that links the module itself
// (the tests), else the module loaded from ModuleCandidates. Failure(Usage)
// when there are none.
const VerifyReaders& LoadedReaders()
{
    static const VerifyReaders* const readers = [] {
#if defined(ECC200_VERIFY_MODULE)
        using Entry = const VerifyReaders* (*)();
        if (const auto linked = reinterpret_cast<Entry>(::dlsym(RTLD_DEFAULT, VerifyReadersEntry)))
            return linked();
        std::string whys;
        for (const std::string& path : ModuleCandidates()) {
            std::string why;
            if (const VerifyReaders* loaded = FromModule(path, why))
                return loaded;
            whys += (whys.empty() ? "" : "; ") + why;
        }
        throw Failure(ExitStatus::Usage, "--verify: cannot load the readers' module ecc200-verify.so (" +
                                             (whys.empty() ? "the tool's own path is unknown" : whys) + ")");
#else
        throw Failure(ExitStatus::Usage, "--verify is not in this build of ecc200: it needs zxing-cpp and libdmtx "
                                         "when ecc200 is built");
#endif
        return static_cast<const VerifyReaders*>(nullptr);
    }();
    return *readers;
}

// What the readers must give back, from the bytes carried and the options.
struct Expected {
    std::string bytes;      // the message (a set: its parts joined), FNC1 after the first as GS
    std::string identifier; // "]d1", or "]d2" for GS1
    std::string eciPrefix;  // the ECI protocol form's start: "]d4" ("]d5" GS1), the designator if any
    bool readerProgramming = false;
    int fileId1 = 0, fileId2 = 0; // a set: the file identification's two codewords (1..254)
    std::string fileId() const { return std::to_string(fileId1 * 256 + fileId2); } // as zxing-cpp gives it
};

Expected ExpectedOf(std::string_view carried, const Encoding& e, const Symbol& first)
{
    const EncodeOptions& o = e.options;
    // What the readers give back of the carried data (ReadBack: HIBC with its
    // flag and check character, text as ISO-8859-1); behind ECI 26 the UTF-8
    // bytes themselves, which the ECI protocol form checks as text.
    std::string bytes = o.eci == EciUtf8 ? std::string(carried) : ReadBack(carried, e, first);
    Expected out{std::move(bytes), o.gs1 ? "]d2" : "]d1", o.gs1 ? "]d5" : "]d4", o.readerProgramming, {}};
    if (o.gs1) {
        // The carried data encoded without fault, so they read as they did then.
        const Gs1Message message =
            ReadGs1({reinterpret_cast<const std::uint8_t*>(carried.data()), carried.size()}, o.gs1Validation);
        const std::vector<std::uint8_t> bytes = Gs1EncodationBytes(message.elements);
        out.bytes.assign(bytes.begin(), bytes.end());
    }
    if (o.eci != NoEci) {
        std::array<char, 8> designator{};
        std::snprintf(designator.data(), designator.size(), "\\%06d", o.eci);
        out.eciPrefix += designator.data();
    }
    return out;
}

// The set's file identification: the one given (1 to 254 x 254, two
// codewords of 1 to 254), else the one the library derived, as written.
void SetFileId(Expected& x, const StructuredAppend& append, const Symbol& first)
{
    constexpr int PerCodeword = 254;
    if (append.fileId > 0) {
        x.fileId1 = (append.fileId - 1) / PerCodeword + 1;
        x.fileId2 = (append.fileId - 1) % PerCodeword + 1;
    } else if (first.codewords.size() >= 4) {
        x.fileId1 = first.codewords[2];
        x.fileId2 = first.codewords[3];
    }
}

// The ECI protocol form zxing-cpp gives of `bytes`.
std::string EciForm(const Expected& expected, std::string_view bytes)
{
    std::string out = expected.eciPrefix;
    for (const char c : bytes) {
        out += c;
        if (c == '\\')
            out += c;
    }
    return out;
}

// libdmtx 0.7.7 gives header codewords as data: FNC1 as byte 0, the first
// too; an ECI designator of one codeword (under 127) as its value; a
// structured append's three codewords after 233 decoded as if they were
// ASCII. Its text in those terms, for `part` (a symbol's share of the message).
std::string DmtxForm(std::string_view part, const Encoding& e)
{
    std::string out;
    if (e.options.gs1)
        out += '\0';
    if (e.options.eci != NoEci)
        out += static_cast<char>(e.options.eci);
    out += part;
    if (e.options.gs1 && !e.options.gsSeparator)
        std::replace(out.begin() + 1, out.end(), '\x1d', '\0');
    return out;
}

// The part of the message libdmtx read: outside a set, its text after the
// header; in a set, the part zxing-cpp read (its position checked by
// zxing-cpp), which libdmtx's text must end with. None when it does not.
std::optional<std::string> FromDmtx(const std::string& text, const Encoding& e,
                                    const std::optional<std::string>& zxingPart)
{
    if (e.append) {
        if (!zxingPart)
            return std::nullopt;
        const std::string tail = DmtxForm(*zxingPart, e);
        if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
            return std::nullopt;
        return zxingPart;
    }
    const std::string header = DmtxForm("", e);
    if (text.compare(0, header.size(), header) != 0)
        return std::nullopt;
    std::string part = text.substr(header.size());
    if (e.options.gs1 && !e.options.gsSeparator)
        std::replace(part.begin(), part.end(), '\0', '\x1d');
    return part;
}

// Who is asked about a symbol (see verify.h).
struct Asked {
    bool zxing = true;
    bool dmtx = true;
    bool dmtxImage = false; // libdmtx reads the image, not the modules
};

Asked WhoIsAsked(const Symbol& symbol, const Encoding& e)
{
    Asked asked;
    if (symbol.rows == LargestSide) {
        const bool iso = e.options.dm144Order == Dm144Order::Iso;
        asked = {!iso, iso, iso};
    }
    const auto fnc1InC40OrText = [&] {
        for (const Segment& s : symbol.segments)
            if (s.scheme == Scheme::C40 || s.scheme == Scheme::Text)
                return e.options.gs1;
        return false;
    };
    // An ECI designator of two or three codewords libdmtx reads as data.
    constexpr int OneCodewordEci = 126;
    if (symbol.dmre || fnc1InC40OrText() || e.options.eci > OneCodewordEci)
        asked.dmtx = false;
    return asked;
}

std::string Bytes(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// What zxing-cpp got wrong of symbol `index` of `count` (count 0: no set).
std::string ZxingFaults(const Reading& r, const Expected& x, bool dmre, int index, int count)
{
    std::string out;
    const auto add = [&](const std::string& fault) { out += (out.empty() ? "" : ", ") + fault; };
    // zxing-cpp 1.4 gives a DMRE symbol a modifier six higher ("]d7" for "]d1").
    constexpr char DmreModifier = 6;
    const auto modified = [&](std::string identifier) {
        identifier[2] = static_cast<char>(identifier[2] + (dmre ? DmreModifier : 0));
        return identifier;
    };
    if (r.identifier != modified(x.identifier))
        add("read " + r.identifier + " for " + modified(x.identifier));
    if (r.eciBytes != modified(EciForm(x, r.bytes)))
        add(x.eciPrefix.size() > 3 ? "did not read the ECI designator " + x.eciPrefix.substr(3)
                                   : "read an ECI designator");
    if (r.readerProgramming != x.readerProgramming)
        add(x.readerProgramming ? "did not read reader programming" : "read reader programming");
    if (count == 0 && r.count != -1)
        add("read a structured append symbol");
    if (count > 0 && (r.index != index || r.count != count))
        add("read symbol " + std::to_string(r.index + 1) + " of " + std::to_string(r.count));
    if (count > 0 && r.fileId != x.fileId())
        add("read file id " + r.fileId + " for " + x.fileId());
    return out;
}

std::string WhatWasRead(std::string_view read, std::string_view expected)
{
    return "read " + Bytes(read.size()) +
           (read.size() == expected.size() ? " that differ" : " instead of " + std::to_string(expected.size()));
}

} // namespace

void RequireReaders()
{
    LoadedReaders();
}

void VerifySet(std::span<const Symbol> set, std::string_view carried, const Encoding& encoding, const Layout& layout,
               Format format, std::span<const std::string_view> files)
{
    const VerifyReaders& readers = LoadedReaders();
    if (set.empty())
        return;
    Expected expected = ExpectedOf(carried, encoding, set.front());
    const bool isSet = encoding.append.has_value();
    if (isSet)
        SetFileId(expected, *encoding.append, set.front());
    std::string failures;
    bool zxingFailed = false, dmtxFailed = false;
    const auto fail = [&](std::size_t i, const char* reader, const std::string& what) {
        const std::string symbol = set.size() > 1 ? "symbol " + std::to_string(i + 1) + ": " : "";
        failures += (failures.empty() ? "" : ", ") + symbol + reader + " " + what;
        (reader[0] == 'z' ? zxingFailed : dmtxFailed) = true;
    };
    std::string byZxing, byDmtx;
    bool zxingAll = true, dmtxAll = true;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Asked asked = WhoIsAsked(set[i], encoding);
        const Grey image = Seen(set[i], layout, format, i < files.size() ? files[i] : std::string_view());
        std::optional<std::string> zxingPart;
        if (asked.zxing) {
            const auto r = readers.zxing(image.view());
            const int count = isSet ? static_cast<int>(set.size()) : 0;
            const std::string faults =
                r ? ZxingFaults(*r, expected, set[i].dmre, static_cast<int>(i), count) : "found no symbol";
            if (!faults.empty())
                fail(i, "zxing-cpp", faults);
            else
                zxingPart = r->bytes;
            byZxing += zxingPart.value_or("");
        }
        zxingAll = zxingAll && asked.zxing;
        if (asked.dmtx) {
            const auto text = asked.dmtxImage ? readers.dmtxImage(image.view()) : readers.dmtx(set[i]);
            const auto part = text ? FromDmtx(*text, encoding, zxingPart) : std::nullopt;
            if (!text)
                fail(i, "libdmtx", "decoded nothing");
            else if (!part && (!isSet || zxingPart))
                fail(i, "libdmtx", isSet ? "read another part than zxing-cpp" : "did not read the header as written");
            byDmtx += part.value_or("");
        }
        dmtxAll = dmtxAll && asked.dmtx && (!isSet || asked.zxing);
    }
    if (!zxingFailed && zxingAll && byZxing != expected.bytes)
        fail(0, "zxing-cpp", WhatWasRead(byZxing, expected.bytes));
    if (!dmtxFailed && dmtxAll && byDmtx != expected.bytes)
        fail(0, "libdmtx", WhatWasRead(byDmtx, expected.bytes));
    if (!failures.empty())
        throw Failure(ExitStatus::Verify, std::string(set.size() > 1 ? "the set" : "the symbol") +
                                              " does not read back (" + failures + "); no file written");
}

void Verify(const Symbol& symbol, std::string_view carried, const Encoding& encoding, const Layout& layout,
            Format format, std::string_view file)
{
    const std::string_view files[] = {file};
    VerifySet({&symbol, 1}, carried, encoding, layout, format, files);
}

void FlipDataModules(Symbol& symbol)
{
    const Dimensions region = symbol.regionSize;
    for (int row = 0; row < symbol.rows; ++row)
        for (int col = 0; col < symbol.cols; ++col) {
            const int inRow = row % (region.rows + 2);
            const int inCol = col % (region.cols + 2);
            if (inRow == 0 || inRow == region.rows + 1 || inCol == 0 || inCol == region.cols + 1)
                continue;
            auto& module = symbol.modules[static_cast<std::size_t>(row) * symbol.cols + col];
            module = module == DarkModule ? LightModule : DarkModule;
        }
}

void FlipForTest(Symbol& symbol)
{
    static const bool flip = [] {
        const char* hook = std::getenv("ECC200_TEST_FLIP_MODULES");
        return hook != nullptr && std::strcmp(hook, "1") == 0;
    }();
    if (flip)
        FlipDataModules(symbol);
}

} // namespace ecc200::cli
