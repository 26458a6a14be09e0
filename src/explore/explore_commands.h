#pragma once
// The exploring subcommands, as rows the program's command line takes:
// each has its name, a line on what it does, its options (long names only),
// its usage text and what carries it out. The carrying out gets the options
// already read, prints to `out`, tells problems on `err`, and returns the
// exit status (0 done, 1 failed, 2 a wrong command line, 130 a sweep
// stopped by Ctrl-C).
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace zentilo {

struct ExploreOption {
    const char* name;  // without "--"
    bool takesValue;
    int key;
};

struct ExploreValue {
    int key;
    std::string value;  // empty for an option without one
};

struct ExploreCommand {
    const char* name;
    const char* summary;
    std::span<const ExploreOption> options;
    const char* usage;
    int (*run)(const std::vector<ExploreValue>& options, const std::vector<std::string>& words, std::FILE* out,
               std::FILE* err);
};

// zentilo run: the game stepped without a screen, as CSV.
extern const ExploreCommand kRunCommand;
// zentilo sweep: every limit set in ranges, on all cores.
extern const ExploreCommand kSweepCommand;
// zentilo rle export|import: the save set as extended RLE.
extern const ExploreCommand kRleCommand;

// A whole command line of one of them, argv[0] its name, read by its rows
// with getopt_long, --help included: for callers without a table of their own.
int callExploreCommand(const ExploreCommand& command, int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace zentilo
