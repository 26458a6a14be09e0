/*
 * Gives the exploring subcommands one form of message and one way from a command line to their
 * code. callExploreCommand turns a command's option rows into a getopt_long table, gathers the
 * keys and values found, and hands them with the remaining words to the command's run function.
 * usageError and failure return the exit status, so a caller reports and returns in one statement.
 */
#include "explore/command_support.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>

#include "explore/explore_commands.h"

namespace zentilo {

int usageError(std::FILE* err, const char* command, const std::string& message) {
    std::fprintf(err, "zentilo %s: %s\nTry 'zentilo %s --help'.\n", command, message.c_str(), command);
    return kStatusUsage;
}

int failure(std::FILE* err, const char* command, const std::string& message) {
    std::fprintf(err, "zentilo %s: %s\n", command, message.c_str());
    return kStatusFailed;
}

int finishOutput(std::FILE* out, std::FILE* err, const char* command, int status) {
    // fflush brings out an error in what was still buffered, ferror one from an earlier write.
    // Either replaces the status passed in with 1.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        return failure(err, command, std::string("write error: ") + std::strerror(errno));
    }
    return status;
}

int callExploreCommand(const ExploreCommand& command, int argc, char** argv, std::FILE* out, std::FILE* err) {
    constexpr int kHelpKey = -1;
    std::vector<option> options;
    for (const ExploreOption& row : command.options) {
        options.push_back({row.name, row.takesValue ? required_argument : no_argument, nullptr, row.key});
    }
    options.push_back({"help", no_argument, nullptr, kHelpKey});
    // getopt_long has no length argument: this row of zeros ends its table.
    options.push_back({nullptr, 0, nullptr, 0});
    std::vector<ExploreValue> values;
    optind = 0;  // a fresh scan, also when called again
    // Silences getopt_long's own messages, so that usageError prints the only one.
    opterr = 0;
    int key;
    while ((key = getopt_long(argc, argv, ":", options.data(), nullptr)) != -1) {
        if (key == ':') return usageError(err, command.name, std::string("option '") + argv[optind - 1] + "' needs a value");
        if (key == '?') return usageError(err, command.name, std::string("unknown option '") + argv[optind - 1] + "'");
        if (key == kHelpKey) {
            std::fputs(command.usage, out);
            return finishOutput(out, err, command.name, 0);
        }
        // optarg is null for an option without a value, and a std::string must not be made from
        // null.
        values.push_back({key, optarg ? optarg : ""});
    }
    return command.run(values, {argv + optind, argv + argc}, out, err);
}

void tellKept(std::FILE* err, const char* command, const std::string& directory, const std::string& rescueSet) {
    std::fprintf(err, "zentilo %s: the set that stood in %s is kept as the rescue set %s\n", command,
                 directory.c_str(), rescueSet.c_str());
}

// The order must match kSummaryColumns; counts[0] is level 1.
void printSummary(std::FILE* out, const RunSummary& summary) {
    std::fprintf(out, "%s,%d,%d,%d,%d,%d,%d,%d\n", runEndName(summary.end), summary.generation, summary.period,
                 summary.counts[0], summary.counts[1], summary.counts[2], summary.counts[3], summary.counts[4]);
}

}  // namespace zentilo
