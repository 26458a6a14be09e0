#pragma once
// Options of a command line read with glibc's getopt_long, from a table of
// rows, into the options met (in order) and the words that are not options.
// Each row is one option: a long name, an optional one-letter short form and
// whether it takes a value. getopt_long gives what users of GNU tools expect:
// --name=value and --name value, unambiguous abbreviations (--pal for
// --palette), clustered short options, and -- ending the options. Its own
// messages are kept off standard error: a problem comes back as one line in
// getopt's words, for the caller to show.
#include <span>
#include <string>
#include <vector>

namespace zentilo {

enum class OptionValue { none, required, optional };

struct OptionRow {
    const char* name;        // the long name, without "--"
    char shortName;          // '\0': long form only
    OptionValue value;
    int key;                 // what the parse reports for this option
};

struct GivenOption {
    int key;
    bool hasValue;
    std::string value;
};

// Where the parse stops: at the end (options may follow the other words, as
// GNU tools allow), or at the first word that is not an option (a
// subcommand's name, after which its own options follow).
enum class OptionScan { whole, untilWord };

struct OptionParse {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> words;    // the words that are not options, in order
    std::string problem;               // empty, or what is wrong (one line)
};

// Parses ARGUMENTS (without the program's name) by the table. On a problem
// the options met before it are kept, so an option that answers at once
// (--help) can win over a fault after it.
OptionParse parseOptions(std::span<const OptionRow> table, const std::vector<std::string>& arguments,
                         OptionScan scan);

}  // namespace zentilo
