#pragma once
// A subcommand called as the program calls it, with its output and its
// messages caught.
#include <cstdio>
#include <string>
#include <vector>

namespace zentilo::testing {

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

using Subcommand = int (*)(int, char**, std::FILE*, std::FILE*);

// words[0] is the subcommand's own name, as argv[0].
CommandResult callCommand(Subcommand command, std::vector<std::string> words);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace zentilo::testing
