// Every example of the tool that the documents show, taken from the documents
// themselves so that they cannot drift: the README's command lines, the man
// page's EXAMPLES and those of --help, each run by bash in a folder of its
// own (with the files they name: ids.txt, data.bin, big.txt) with `ecc200`
// the built tool. Each ends with the status its comment names (0 unless it
// says "error (N)"), writes what it names with -o (or >), and prints the lines
// of the output block that the README shows right after it.
#include "cli/tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace ecc200::test {
namespace {

struct Example {
    std::string where; // "README.md:31"
    std::string command;
    int status = 0;
    std::vector<std::string> shows; // lines its output holds
};

std::vector<std::string> SourceLines(const char* name)
{
    std::ifstream in(std::filesystem::path(ECC200_SOURCE_DIR) / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool IsCommand(const std::string& text)
{
    return text.starts_with("ecc200 ") || text.find("| ecc200 ") != std::string::npos;
}

// "ecc200 --size 15x15 A   # usage error (2) listing ...": the command and
// the status its comment names.
Example FromCommented(std::string where, const std::string& line, const char* comment)
{
    Example e{std::move(where), line, 0, {}};
    if (const auto at = line.find(comment); at != std::string::npos) {
        e.command = line.substr(0, at);
        std::smatch status;
        const std::string rest = line.substr(at);
        if (std::regex_search(rest, status, std::regex(R"(error \((\d)\))")))
            e.status = std::stoi(status[1]);
    }
    e.command.erase(e.command.find_last_not_of(' ') + 1);
    return e;
}

// The README's indented blocks: each line that runs the tool; a block of no
// command right after a block of one command is what that command prints
// ("..." ends a line cut short).
std::vector<Example> ReadmeExamples()
{
    const auto lines = SourceLines("README.md");
    std::vector<Example> examples;
    bool fenced = false;
    std::vector<std::size_t> block; // line indices of the current indented block
    std::size_t lastBlockCommands = 0, lastExample = 0;
    auto close = [&] {
        if (block.empty())
            return;
        std::size_t commands = 0;
        for (const std::size_t i : block)
            if (IsCommand(lines[i].substr(4))) {
                examples.push_back(FromCommented("README.md:" + std::to_string(i + 1), lines[i].substr(4), "  #"));
                ++commands;
            }
        if (commands == 0 && lastBlockCommands == 1)
            for (const std::size_t i : block) {
                std::string shown = lines[i].substr(4);
                if (shown.ends_with("..."))
                    shown.resize(shown.size() - 3);
                examples[lastExample].shows.push_back(shown);
            }
        lastBlockCommands = commands;
        lastExample = examples.size() - 1;
        block.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("```"))
            fenced = !fenced;
        if (!fenced && line.starts_with("    "))
            block.push_back(i);
        else if (!line.empty() || fenced) {
            close();
            lastBlockCommands = 0;
        } else {
            close();
        }
    }
    close();
    return examples;
}

// roff's escapes as the page prints them.
std::string Unroff(std::string text)
{
    static const std::pair<const char*, const char*> escapes[] = {{"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}};
    for (const auto& [from, to] : escapes)
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, std::string_view(from).size(), to);
    return text;
}

// The man page's EXAMPLES: ".TP", ".B command", what it does. A ".B" not
// right after ".TP" runs two examples into one paragraph, and fails here.
std::vector<Example> ManPageExamples()
{
    const auto lines = SourceLines("docs/ecc200.1");
    std::vector<Example> examples;
    bool inExamples = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH"))
            inExamples = lines[i] == ".SH EXAMPLES";
        if (!inExamples || !lines[i].starts_with(".B "))
            continue;
        const std::string where = "docs/ecc200.1:" + std::to_string(i + 1);
        EXPECT_TRUE(i > 0 && lines[i - 1] == ".TP") << where << ": an example without .TP before it";
        examples.push_back({where, Unroff(lines[i].substr(3)), 0, {}});
    }
    return examples;
}

// --help's Examples: "  ecc200 ...   what it does".
std::vector<Example> HelpExamples()
{
    const ToolRun help = RunTool({"--help"});
    std::istringstream in(help.out);
    std::vector<Example> examples;
    bool inExamples = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(" "))
            inExamples = line == "Examples:";
        else if (inExamples && IsCommand(line.substr(2)))
            examples.push_back(FromCommented("--help", line.substr(2), "  "));
    }
    return examples;
}

// The files that the examples name, made up.
void Fixtures(const std::filesystem::path& dir)
{
    WriteFile(dir / "ids.txt", "ID-0001\nID-0002\nID-0003\n");
    WriteFile(dir / "data.bin", std::string("\x00\x01\xff binary\n", 12));
    std::string big;
    for (int i = 0; big.size() < 4000; ++i)
        big += "line " + std::to_string(i) + " of a message over several symbols\n";
    WriteFile(dir / "big.txt", big);
}

// What the command writes: the last word after -o or > that is not "-"
// (quotes dropped; {n} and {data} stand for any name part). Empty for none.
std::string OutputPattern(const std::string& command)
{
    std::string name;
    const std::regex target(R"((?:-o|>) +('[^']*'|\S+))");
    for (auto m = std::sregex_iterator(command.begin(), command.end(), target); m != std::sregex_iterator(); ++m)
        if (const std::string word = (*m)[1]; word != "-")
            name = word.front() == '\'' ? word.substr(1, word.size() - 2) : word;
    return name;
}

void RunExample(const Example& e)
{
    SCOPED_TRACE(e.where + ": " + e.command);
    const TempDir dir;
    Fixtures(dir.path());
    WriteFile(dir.path() / "example.sh", "set -o pipefail\necc200() { \"$ECC200\" \"$@\"; }\n" + e.command + "\n");
    const ToolRun run = RunShell("export ECC200; bash ./example.sh", dir.path());
    ASSERT_EQ(run.status, e.status) << run.err;
    if (e.status != 0)
        return;
    const std::string output = run.out + run.err;
    for (const std::string& line : e.shows)
        EXPECT_NE(output.find(line), std::string::npos) << "shown, not printed: " << line << "\n" << output;
    const std::string pattern = OutputPattern(e.command);
    if (pattern.empty()) {
        EXPECT_FALSE(run.out.empty());
        return;
    }
    const std::regex name(
        std::regex_replace(std::regex_replace(pattern, std::regex(R"(\.)"), R"(\.)"), std::regex(R"(\{\w+\})"), ".+"));
    std::size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (std::regex_match(entry.path().filename().string(), name) && entry.file_size() > 0)
            ++written;
    EXPECT_GE(written, 1U) << "nothing written as " << pattern << "\n" << run.err;
}

TEST(DocumentedExamples, Readme)
{
    const auto examples = ReadmeExamples();
    EXPECT_GE(examples.size(), 10U);
    for (const Example& e : examples)
        RunExample(e);
}

TEST(DocumentedExamples, ManPage)
{
    const auto examples = ManPageExamples();
    EXPECT_GE(examples.size(), 10U);
    for (const Example& e : examples)
        RunExample(e);
}

TEST(DocumentedExamples, Help)
{
    const auto examples = HelpExamples();
    EXPECT_GE(examples.size(), 5U);
    for (const Example& e : examples)
        RunExample(e);
}

} // namespace
} // namespace ecc200::test
