// The batch's progress line for a file and for a pipe, from a table of states
// (tests/cli/batch_test.cpp sees the tool draw it on a terminal).
#include "cli/batch/progress.h"

#include <gtest/gtest.h>

namespace ecc200::cli {
namespace {

TEST(ProgressLine, ShareRateAndTimeLeftOnlyWhereTheLengthIsKnown)
{
    struct Case {
        const char* name;
        ProgressState state;
        const char* line;
    };
    const Case cases[] = {
        {"PipeCountAndRate", {120, 100, false, 0, 0, 2}, "100 done  50/s"},
        {"PipeReadToItsEnd", {100, 100, true, 0, 0, 4}, "100 done  25/s"},
        {"FileAtTheStart", {0, 0, false, 0, 10000, 0}, "[..............................]   0%  0 done  0/s"},
        // 300 lines in 2500 bytes: 1200 lines in all, 950 of them left at 50/s.
        {"FileAQuarterRead",
         {300, 250, false, 2500, 10000, 5},
         "[#######.......................]  25%  250 done  50/s  0:19 left"},
        {"FileReadWholeWorkersBehind",
         {1000, 940, true, 10000, 10000, 10},
         "[##############################] 100%  940 done  94/s  0:01 left"},
        {"FileHoursLeftInMinutes",
         {600, 600, false, 100, 10000, 60},
         "[..............................]   1%  600 done  10/s  99:00 left"},
        {"FileThatGrew",
         {50, 50, false, 12000, 10000, 1},
         "[##############################] 100%  50 done  50/s  0:00 left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgressLine(c.state), c.line);
    }
}

} // namespace
} // namespace ecc200::cli
