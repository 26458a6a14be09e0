#pragma once
// The program's command line: its own options, and the subcommands (a first
// word that is not an option) each with options of its own. Reading it
// touches nothing: it turns the words into a request, which main carries out.
#include <span>
#include <string>
#include <vector>

#include "cli/option_parser.h"
#include "terminal/terminal_profile.h"

namespace zentilo {

struct CommandRequest;

// A subcommand: its name, a line on what it does (for the program's usage),
// its options (each subcommand also takes -h and --help, which show its
// usage), the usage text and what carries it out, which returns the exit
// status.
struct Subcommand {
    const char* name;
    const char* summary;
    std::span<const OptionRow> options;
    const char* usage;
    int (*run)(const CommandRequest& request);
};

// A subcommand's options and other words, as given after its name.
struct CommandRequest {
    const Subcommand* command = nullptr;
    std::vector<GivenOption> options;
    std::vector<std::string> words;
};

struct Request {
    enum class Kind {
        play,     // the game on the terminal
        help,     // the usage (of the program, or of `command` when set) on standard output
        version,  // the version text on standard output
        command,  // a subcommand, in `command`
        recover,  // a rescue set made the saved game here (`recoverName`, or the newest), or listed
        refused,  // nothing to do: `problem` says why
    };
    Kind kind = Kind::play;
    PaletteChoice palette = PaletteChoice::pc;
    CommandRequest command;
    std::string problem;  // for refused: one line, without the program's name
    std::string recoverName;   // --recover=NAME
    bool recoverList = false;  // --recover --list
                          // (and `command` set when it is a subcommand's)
};

// Reads ARGUMENTS (the words after the program's name) against the
// program's options and the given subcommands.
Request readCommandLine(const std::vector<std::string>& arguments, std::span<const Subcommand> subcommands);

}  // namespace zentilo
