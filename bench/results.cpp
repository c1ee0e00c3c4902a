#include "tables.h"

#include "rendering.h"
#include "stages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string_view>

namespace bench {

namespace {

std::string Time(double ns)
{
    char text[32];
    if (ns <= 0)
        return "failed";
    if (ns < 1e4)
        std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
    else if (ns < 1e6)
        std::snprintf(text, sizeof text, "%.1f µs", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    return text;
}

std::string Ratio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f×", ratio);
    return text;
}

// ecc200 (the table's `ours`) against the fastest peer on one input.
std::string FastestPeerRatio(const Table& t, const std::vector<Measure>& row)
{
    double fastest = std::numeric_limits<double>::max();
    double ours = 0;
    std::string name;
    for (std::size_t e = 0; e < t.encoders.size(); ++e) {
        if (t.encoders[e].peer && row[e].nanoseconds > 0 && row[e].nanoseconds < fastest) {
            fastest = row[e].nanoseconds;
            name = t.encoders[e].name;
        }
        if (std::string(t.encoders[e].name) == t.ours)
            ours = row[e].nanoseconds;
    }
    if (ours <= 0 || name.empty())
        return "–";
    return Ratio(fastest / ours) + " (" + name + ")";
}

// The named column's cell in one row; an empty one (not measured) when absent.
Measure ColumnOf(const Table& t, const std::vector<Measure>& row, std::string_view name)
{
    for (std::size_t e = 0; e < t.encoders.size(); ++e)
        if (t.encoders[e].name == name)
            return row[e];
    return {};
}

// zint's default (minimal) encoder against ecc200's optimal one on one input.
std::string ZintOverOptimal(const Table& t, const std::vector<Measure>& row)
{
    double zint = 0, optimal = 0;
    for (std::size_t e = 0; e < t.encoders.size(); ++e) {
        if (std::string(t.encoders[e].name) == ZintName)
            zint = row[e].nanoseconds;
        if (std::string(t.encoders[e].name) == OptimalEncoderName)
            optimal = row[e].nanoseconds;
    }
    return zint > 0 && optimal > 0 ? Ratio(zint / optimal) : "–";
}

// The optimal encoder's goals: at least 10x the fastest peer, at most 2x the
// standard road (ecc200 standard: Encodation::Standard), at most 4 allocations and 64 KiB live.
constexpr double PeerGoal = 10, StandardGoal = 2;
constexpr std::size_t AllocationsGoal = 4, PeakGoal = 64 * 1024;

struct OptimalCells {
    double fastestPeer = 0;  // the fastest peer's time over the optimal encoder's
    double overStandard = 0; // the optimal encoder's time over the standard road's
    HeapUse heap;
};

OptimalCells OptimalOf(const Table& t, const std::vector<Measure>& row)
{
    OptimalCells cells;
    double fastest = 0;
    for (std::size_t e = 0; e < t.encoders.size(); ++e)
        if (t.encoders[e].peer && row[e].nanoseconds > 0 && (fastest == 0 || row[e].nanoseconds < fastest))
            fastest = row[e].nanoseconds;
    const Measure optimal = ColumnOf(t, row, OptimalEncoderName), standard = ColumnOf(t, row, StandardName);
    if (optimal.nanoseconds > 0) {
        cells.fastestPeer = fastest / optimal.nanoseconds;
        cells.overStandard = standard.nanoseconds > 0 ? optimal.nanoseconds / standard.nanoseconds : 0;
    }
    cells.heap = optimal.heap;
    return cells;
}

// How many rows meet each goal, as one line under the table.
void OptimalSummary(std::ofstream& out, const Table& t)
{
    int peer = 0, standard = 0, heap = 0, rows = 0;
    for (const auto& row : t.cells) {
        const OptimalCells c = OptimalOf(t, row);
        if (c.fastestPeer <= 0)
            continue;
        ++rows;
        peer += c.fastestPeer >= PeerGoal ? 1 : 0;
        standard += c.overStandard > 0 && c.overStandard <= StandardGoal ? 1 : 0;
        heap += c.heap.allocations <= AllocationsGoal && c.heap.peakBytes <= PeakGoal ? 1 : 0;
    }
    out << "ecc200 optimal: at least 10× the fastest peer on " << peer << " of " << rows
        << " rows, at most 2× ecc200 standard on " << standard << ", at most 4 allocations and 64 KiB live on " << heap
        << ".\n\n";
}

// The optimal encoder's own columns, after "zint ÷ ecc200 optimal".
constexpr const char* OptimalColumns =
    "fastest peer ÷ ecc200 optimal | ecc200 optimal ÷ ecc200 standard | ecc200 optimal heap (allocations / peak bytes)";

void Header(std::ofstream& out, const Table& t, const char* first, const char* last, const char* last2 = nullptr,
            const char* more = nullptr)
{
    out << "| " << first << " | size |";
    for (const Encoder& e : t.encoders)
        out << ' ' << e.name << " |";
    out << (last ? std::string(" ") + last + " |" : "") << (last2 ? std::string(" ") + last2 + " |" : "")
        << (more ? std::string(" ") + more + " |" : "") << "\n|---|---|";
    for (std::size_t e = 0; e < t.encoders.size(); ++e)
        out << "---:|";
    out << (last ? "---|" : "") << (last2 ? "---|" : "") << (more ? "---|---|---|" : "") << '\n';
}

void TimeTable(std::ofstream& out, const Table& t)
{
    out << "## " << t.title << "\n\n" << t.note << "\n\n";
    const std::string ratio = std::string("fastest peer ÷ ") + t.ours;
    const bool optimal = std::any_of(t.encoders.begin(), t.encoders.end(),
                                     [](const Encoder& e) { return std::string_view(e.name) == OptimalEncoderName; });
    Header(out, t, "input", ratio.c_str(), optimal ? "zint ÷ ecc200 optimal" : nullptr,
           optimal ? OptimalColumns : nullptr);
    for (std::size_t i = 0; i < t.inputs.size(); ++i) {
        const auto& row = t.cells[i];
        const int rows = ColumnOf(t, row, t.ours).rows;
        const std::string size = !t.inputs[i].size.empty() ? t.inputs[i].size
                                 : rows > 0                ? std::to_string(rows) + "×" + std::to_string(rows)
                                                           : "–";
        out << "| " << t.inputs[i].name << " | " << size << " |";
        for (const Measure& m : row)
            out << ' ' << Time(m.nanoseconds) << " |";
        out << ' ' << FastestPeerRatio(t, row) << " |";
        if (optimal) {
            const OptimalCells c = OptimalOf(t, row);
            out << ' ' << ZintOverOptimal(t, row) << " | " << (c.fastestPeer > 0 ? Ratio(c.fastestPeer) : "–") << " | "
                << (c.overStandard > 0 ? Ratio(c.overStandard) : "–") << " | " << c.heap.allocations << " / "
                << c.heap.peakBytes << " |";
        }
        out << '\n';
    }
    out << '\n';
    if (optimal)
        OptimalSummary(out, t);
}

std::string RatioOrDash(double numerator, double denominator)
{
    return numerator > 0 && denominator > 0 ? Ratio(numerator / denominator) : "–";
}

void RenderTable(std::ofstream& out, const Table& t)
{
    out << "## " << t.title << "\n\n" << t.note << "\n\n| input | bitmap | dark modules |";
    for (const Encoder& e : t.encoders)
        out << ' ' << e.name << " |";
    out << " KZPB7createCode ÷ floor | blank page ÷ floor | KZPB7createCode beyond the blank page, a dark module "
           "| zint ÷ KZPB7createCode |\n|---|---|---:|";
    for (std::size_t e = 0; e < t.encoders.size(); ++e)
        out << "---:|";
    out << "---|---|---:|---|\n";
    for (std::size_t i = 0; i < t.inputs.size(); ++i) {
        const auto& row = t.cells[i];
        const Measure ours = ColumnOf(t, row, CreateCodeName);
        const Measure blank = ColumnOf(t, row, BlankPageName);
        const Measure floor = ColumnOf(t, row, FloorName);
        const Measure zint = ColumnOf(t, row, ZintBitmapName);
        const int dark = DarkModules(t.inputs[i].bytes);
        out << "| " << t.inputs[i].name << " | " << ours.rows << "×" << ours.rows << " px (zint " << zint.rows << "×"
            << zint.rows << ") | " << dark << " |";
        for (const Measure& m : row)
            out << ' ' << Time(m.nanoseconds) << " |";
        out << ' ' << RatioOrDash(ours.nanoseconds, floor.nanoseconds) << " | "
            << RatioOrDash(blank.nanoseconds, floor.nanoseconds) << " | ";
        if (dark > 0 && ours.nanoseconds > 0 && blank.nanoseconds > 0) {
            char perFill[32];
            std::snprintf(perFill, sizeof perFill, "%.1f ns", (ours.nanoseconds - blank.nanoseconds) / dark);
            out << perFill;
        } else {
            out << "–";
        }
        out << " | " << RatioOrDash(zint.nanoseconds, ours.nanoseconds) << " |\n";
    }
    out << '\n';
}

void StageTable(std::ofstream& out, const Table& t)
{
    out << "## " << t.title << "\n\n" << t.note << "\n\n";
    Header(out, t, "input", "encoding stages ÷ whole call");
    for (std::size_t i = 0; i < t.inputs.size(); ++i) {
        const auto& row = t.cells[i];
        const int rows = row.back().rows;
        out << "| " << t.inputs[i].name << " | " << rows << "×" << rows << " |";
        double stages = 0;
        for (std::size_t e = 0; e < row.size(); ++e) {
            out << ' ' << Time(row[e].nanoseconds) << " |";
            const std::string_view name = t.encoders[e].name;
            if (name != "rendering" && name != WholeName)
                stages += row[e].nanoseconds;
        }
        out << ' ' << RatioOrDash(stages, row.back().nanoseconds) << " |\n";
    }
    out << '\n';
}

void HeapTable(std::ofstream& out, const Table& t)
{
    out << "## Heap use of one encoding (" << t.title << ")\n\n"
        << "Allocations / peak bytes live at once, counted by the benchmark's own malloc; "
           "every block the encoder's call takes, its result included.\n\n";
    Header(out, t, "input", nullptr);
    for (std::size_t i = 0; i < t.inputs.size(); ++i) {
        const int rows = ColumnOf(t, t.cells[i], t.ours).rows;
        out << "| " << t.inputs[i].name << " | "
            << (t.inputs[i].size.empty() ? std::to_string(rows) + "×" + std::to_string(rows) : t.inputs[i].size)
            << " |";
        for (const Measure& m : t.cells[i])
            out << ' ' << m.heap.allocations << " / " << m.heap.peakBytes << " |";
        out << '\n';
    }
    out << '\n';
}

} // namespace

bool WriteResults(const std::string& path, const Machine& machine, const std::vector<Table>& tables)
{
    std::ofstream out(path);
    if (!out)
        return false;
    out << "# ecc200 benchmark results\n\n"
        << "Written by `make bench` (Release build, bench/). Machine: " << machine.cores << " cores (nproc), "
        << machine.cpu << "; commit " << machine.commit << "; run begun " << machine.started << ", load average "
        << machine.load << " (1, 5, 15 minutes) at its start.\n"
        << "Each time is the fastest of " << machine.repetitions
        << " repetitions of its cell (CPU time per symbol), the repetitions of all cells run in random order "
           "over the whole run: the machine is shared with other work and its speed drifts, and noise only "
           "adds time, so the fastest repetitions are those that compare. Ratios are what compare across "
           "machines; absolute times are noisy.\n"
        << "The size column is ecc200's symbol; ratio = fastest peer's time ÷ the time of the ecc200 "
           "encoder the column names (above 1 means ecc200 is faster).\n\n";
    for (const Table& t : tables) {
        if (t.kind == Kind::Rendering) {
            RenderTable(out, t);
            continue;
        }
        if (t.kind == Kind::Stages) {
            StageTable(out, t);
            continue;
        }
        TimeTable(out, t);
        if (t.heapTable)
            HeapTable(out, t);
    }
    return static_cast<bool>(out);
}

} // namespace bench
