#pragma once
// A subcommand called with a whole command line, with its output and its
// messages caught.
#include <cstdio>
#include <string>
#include <vector>

#include "explore/explore_commands.h"

namespace zentilo::testing {

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// words[0] is the subcommand's own name, as argv[0].
CommandResult callCommand(const ExploreCommand& command, std::vector<std::string> words);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace zentilo::testing
