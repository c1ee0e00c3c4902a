// What the benchmark measures and writes: tables of inputs x encoders, each
// cell the fastest repetition's time per symbol, with the heap use of one encoding.
#pragma once

#include "alloc_counter.h"
#include "encoders.h"
#include "inputs.h"

#include <string>
#include <vector>

namespace bench {

struct Measure {
    double nanoseconds = 0; // fastest repetition's CPU time per symbol; 0 until measured
    int rows = 0;           // the symbol's module rows (bitmap width in pixels when
                            // rendering); 0 when the encoder failed
    HeapUse heap;
};

// Encoding tables compare ecc200 with the fastest peer; the rendering table
// compares KZPB7createCode with the memset floor and with zint's bitmap.
// The stage table shows each stage of one symbol beside the whole call.
enum class Kind { Encoding, Rendering, Stages };

struct Table {
    Kind kind = Kind::Encoding;
    std::string title;
    std::string note;
    std::vector<Input> inputs;
    std::vector<Encoder> encoders;
    bool heapTable = false;                  // also write the heap use of each cell
    const char* ours = ExportedName;         // the encoder the peers are compared with
    std::vector<std::vector<Measure>> cells; // [input][encoder]
};

struct Machine {
    unsigned cores = 0;
    std::string cpu;
    std::string commit;
    int repetitions = 0;
    std::string started; // UTC date and time when the run began
    std::string load;    // the load averages (1, 5, 15 minutes) when it began
};

// Writes every table as Markdown to `path`; false when the file cannot be written.
bool WriteResults(const std::string& path, const Machine& machine, const std::vector<Table>& tables);

} // namespace bench
