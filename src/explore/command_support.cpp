#include "explore/command_support.h"

#include <cerrno>
#include <cstring>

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
    if (std::fflush(out) != 0 || std::ferror(out)) {
        return failure(err, command, std::string("write error: ") + std::strerror(errno));
    }
    return status;
}

std::optional<std::string> scanOptions(int argc, char** argv, const option* options, const OptionReader& read,
                                       std::vector<std::string>& operands) {
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;
    int option;
    while ((option = getopt_long(argc, argv, ":", options, nullptr)) != -1) {
        if (option == ':') return std::string("option '") + argv[optind - 1] + "' needs a value";
        if (option == '?') return std::string("unknown option '") + argv[optind - 1] + "'";
        if (std::optional<std::string> problem = read(option, optarg ? optarg : "")) return problem;
    }
    for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
    return std::nullopt;
}

void printSummary(std::FILE* out, const RunSummary& summary) {
    std::fprintf(out, "%s,%d,%d,%d,%d,%d,%d,%d\n", runEndName(summary.end), summary.generation, summary.period,
                 summary.counts[0], summary.counts[1], summary.counts[2], summary.counts[3], summary.counts[4]);
}

}  // namespace zentilo
