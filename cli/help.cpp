/*
 * Puts CLI11's options into the help's groups and prints them one line each. ArrangeHelp finds an
 * option's row in Groups by the name Key gives, stores the group's title on the option and
 * installs Formatter. When the help is formatted, make_help gathers the options again by comparing
 * their titles with OptionGroups, so the title's exact text is what joins the two steps.
 */
#include "cli/help.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ecc200::cli {

namespace {

// The option's name and its value's, from this column on its description.
constexpr std::size_t DescriptionColumn = 25;

// Indices into OptionGroups.
enum Group : std::size_t { Input, Message, Symbol, Output, Page, Batch, General };
// Catches a group added to one list alone. It compares counts, not order: the enum and
// OptionGroups must be kept in the same order by hand.
static_assert(General + 1 == OptionGroups.size());

struct GroupRow {
    const char* option; // its first long name, or the positional's name
    Group group;
};

// Every option's group, in one place. Rows of options another build leaves
// out (--verify without its readers) or not defined yet are passed over.
constexpr GroupRow Groups[] = {
    {"DATA", Input},
    {"--data", Input},
    {"--input", Input},
    {"--tilde", Input},
    {"--no-tilde", Input},
    {"--allow-empty", Input},
    {"--gs1", Message},
    {"--no-gs1-validation", Message},
    {"--gs-separator", Message},
    {"--gs1-digital-link", Message},
    {"--hibc", Message},
    {"--to-digital-link", Message},
    {"--eci", Message},
    {"--utf8", Message},
    {"--binary", Message},
    {"--segment", Message},
    {"--reader-programming", Message},
    {"--no-macros", Message},
    {"--structured-append", Message},
    {"--file-id", Message},
    {"--shape", Symbol},
    {"--size", Symbol},
    {"--min-size", Symbol},
    {"--dmre", Symbol},
    {"--encodation", Symbol},
    {"--dm144", Symbol},
    {"--output", Output},
    {"--format", Output},
    {"--info", Output},
    {"--verify", Output},
    {"--depth", Output},
    {"--plain", Output},
    {"--color", Output},
    {"--module-size", Page},
    {"--margin-x", Page},
    {"--margin-y", Page},
    {"--dpi", Page},
    {"--pixel-rule", Page},
    {"--ink-spread", Page},
    {"--dots", Page},
    {"--scale", Page},
    {"--quiet-zone", Page},
    {"--fg", Page},
    {"--bg", Page},
    {"--rotate", Page},
    {"--batch", Batch},
    {"--null", Batch},
    {"--zero-pad", Batch},
    {"--fail-fast", Batch},
    {"--skip-failed", Batch},
    {"--skip-blank", Batch},
    {"--resume-from", Batch},
    {"--jobs", Batch},
    {"--no-sync", Batch},
    {"--werror", General},
    {"--help", General},
    {"--version", General},
};

// An option defined as "-o,--output" gives "--output", so a row under its short name would not
// match. A positional has neither kind of name and reaches the last return, without dashes, as
// DATA.
std::string Key(const CLI::Option& option)
{
    if (!option.get_lnames().empty())
        return "--" + option.get_lnames().front();
    if (!option.get_snames().empty())
        return "-" + option.get_snames().front();
    return option.get_name();
}

// "  -o, --output FILE       Write to FILE ...": one line an option.
class Formatter : public CLI::Formatter {
  public:
    // The description, the usage, the groups of OptionGroups in that order
    // (positionals among them) and any other, the footer.
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override
    {
        // Groups that OptionGroups lacks go after it, so an option without a row is still shown.
        std::vector<std::string> order(OptionGroups.begin(), OptionGroups.end());
        for (const std::string& group : app->get_groups())
            if (std::find(order.begin(), order.end(), group) == order.end())
                order.push_back(group);
        std::string out = make_description(app) + make_usage(app, std::move(name));
        for (const std::string& group : order) {
            const auto options =
                app->get_options([&](const CLI::Option* option) { return option->get_group() == group; });
            // CLI11 hides an option by an empty group name, so that group is passed over; one
            // without options would leave a bare heading.
            if (!group.empty() && !options.empty())
                out += make_group(group, false, options);
        }
        return out + "\n" + make_footer(app);
    }

    std::string make_option(const CLI::Option* option, bool) const override
    {
        std::string left = "  ";
        if (option->nonpositional()) {
            for (const std::string& name : option->get_snames())
                left += "-" + name + ", ";
            for (const std::string& name : option->get_lnames())
                left += "--" + name + ", ";
            // Drops the ", " after the last name; a non-positional option has at least one.
            left.resize(left.size() - 2);
            const std::string type = option->get_type_name();
            // A flag has type size 0 and shows no value. CLI11 puts validators' descriptions after
            // a colon, so "INT:POSITIVE" is shown as INT.
            if (option->get_type_size() != 0 && !type.empty())
                left += " " + type.substr(0, type.find(':'));
        } else {
            left += option->get_name();
        }
        // At least two spaces before the description: the 19 characters of "  -o, --output FILE"
        // are padded to 25, while 30 would grow to 32 and push the description right.
        left.resize(std::max(left.size() + 2, DescriptionColumn), ' ');
        return left + option->get_description() + "\n";
    }
};

} // namespace

void ArrangeHelp(CLI::App& app)
{
    for (CLI::Option* option : app.get_options()) {
        const std::string key = Key(*option);
        for (const GroupRow& row : Groups)
            if (key == row.option)
                option->group(std::string(OptionGroups[row.group]));
    }
    app.formatter(std::make_shared<Formatter>());
}

} // namespace ecc200::cli
