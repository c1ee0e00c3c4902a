// --help as a terminal shows it: one line an option, none over 80 columns,
// every option under one of the groups of cli/help.h (an option without a row
// in cli/help.cpp's table lands under a heading of its own, and fails here).
#include "cli/tool.h"

#include "cli/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace ecc200::test {
namespace {

constexpr std::size_t Columns = 80;

TEST(ToolHelp, EveryLineFitsEightyColumns)
{
    const ToolRun run = RunTool({"--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), Columns) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char c) { return c >= ' ' && c < 0x7f; }))
            << line;
        EXPECT_EQ(line.find("Excludes:"), std::string::npos) << line;
        EXPECT_EQ(line.find("Needs:"), std::string::npos) << line;
    }
}

TEST(ToolHelp, EveryOptionIsInAGroup)
{
    const ToolRun run = RunTool({"--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string heading;
    std::vector<std::string> seen;
    int options = 0;
    for (std::string line, previous; std::getline(lines, line); previous = line) {
        if (previous.empty() && !line.empty() && line.back() == ':' && line[0] != ' ')
            heading = line.substr(0, line.size() - 1);
        else if (line.starts_with("  -") || line.starts_with("  DATA ")) {
            ++options;
            if (heading == "Examples")
                continue;
            EXPECT_NE(std::find(cli::OptionGroups.begin(), cli::OptionGroups.end(), heading), cli::OptionGroups.end())
                << line << ": under '" << heading << "', a group of no row in cli/help.cpp";
            seen.push_back(heading);
        }
    }
    EXPECT_GT(options, 40);
    for (const std::string_view group : cli::OptionGroups)
        EXPECT_NE(std::find(seen.begin(), seen.end(), group), seen.end()) << group << ": no option";
}

} // namespace
} // namespace ecc200::test
