#include "cli/subcommands.h"

#include <cstdio>
#include <vector>

#include "explore/explore_commands.h"

namespace zentilo {
namespace {

// An exploring subcommand's options as rows of the command line's table.
std::vector<OptionRow> rowsOf(const ExploreCommand& command) {
    std::vector<OptionRow> rows;
    for (const ExploreOption& option : command.options) {
        rows.push_back({option.name, '\0', option.takesValue ? OptionValue::required : OptionValue::none, option.key});
    }
    return rows;
}

// Carries out an exploring subcommand with the options the table read, on
// standard output and standard error.
template <const ExploreCommand& command>
int runExplore(const CommandRequest& request) {
    std::vector<ExploreValue> values;
    for (const GivenOption& option : request.options) values.push_back({option.key, option.value});
    return command.run(values, request.words, stdout, stderr);
}

template <const ExploreCommand& command>
Subcommand exploreRow() {
    static const std::vector<OptionRow> rows = rowsOf(command);
    return {command.name, command.summary, rows, command.usage, runExplore<command>};
}

}  // namespace

// A new subcommand is one row here: {"name", "what it does", its option
// rows, its usage text, its handler}.
std::span<const Subcommand> programSubcommands() {
    static const Subcommand table[] = {
        exploreRow<kRunCommand>(),
        exploreRow<kSweepCommand>(),
        exploreRow<kRleCommand>(),
    };
    return table;
}

}  // namespace zentilo
