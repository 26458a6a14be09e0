// zentilo rle export|import: the save set as extended RLE and back.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "explore/command_support.h"
#include "explore/explore_commands.h"
#include "explore/rle_pattern.h"
#include "explore/save_set_directory.h"
#include "explore/setting_values.h"

namespace zentilo {
namespace {

constexpr const char* kCommand = "rle";
// No RLE of a 55 x 18 field comes near this; a larger file is not one.
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

// The defaults and ranges named here are set elsewhere, in RleReadOptions, parseAt and
// readRleOption, and have to be changed together with them.
constexpr char kRleUsage[] =
    "Usage: zentilo rle export [DIR]\n"
    "       zentilo rle import [--level L] [--at X,Y] [--crop] FILE [DIR]\n"
    "export prints the save set of DIR (default: the current directory) as\n"
    "extended RLE: level 1 is '.', levels 2 to 5 are A to D, and the settings and\n"
    "the generation are in a '#C zentilo' comment line.\n"
    "import writes the save set of DIR from an RLE file (- for standard input).\n"
    "Plain two-state RLE is read too (b and o).\n"
    "\n"
    "  --level L   the level a two-state file's live cell 'o' becomes (default 5)\n"
    "  --at X,Y    the field column (0-54) and row (0-17) of the pattern's top\n"
    "              left corner (default: the pattern is centred)\n"
    "  --crop      keep the part of a larger pattern that fits, not refuse it\n"
    "  --help      show this text\n";

struct RleRequest {
    RleReadOptions read;
    bool liveLevelGiven = false;
    std::vector<std::string> words;  // export|import and their operands
};

// The keys start above every character code, so none can be mistaken for the ':' and '?' that
// getopt_long returns for faults.
enum Option { levelOption = 256, atOption, cropOption };

constexpr ExploreOption kRleOptions[] = {
    {"level", true, levelOption},
    {"at", true, atOption},
    {"crop", false, cropOption},
};

// Splits at the first comma, so "10,4" gives column 10 and row 4. A missing comma, or a side that
// parseNumber refuses, gives nullopt.
std::optional<std::pair<int, int>> parseAt(const std::string& value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = parseNumber(value.substr(0, comma), 0, 54);
    auto y = parseNumber(value.substr(comma + 1), 0, 17);
    if (!x || !y) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(*x), static_cast<int>(*y)};
}

// Stores one option in the request and returns the complaint, or nullopt when it was good. An
// option given twice keeps its last value.
std::optional<std::string> readRleOption(const ExploreValue& option, RleRequest& request) {
    const std::string& value = option.value;
    if (option.key == levelOption) {
        auto level = parseNumber(value, 1, 5);
        if (!level) return "bad --level '" + value + "' (1 to 5)";
        request.read.liveLevel = static_cast<CellLevel>(*level);
        request.liveLevelGiven = true;
    } else if (option.key == atOption) {
        // The result is stored before it is tested; a refused value leaves `at` empty, but the
        // caller then ends the command, so it is not taken for a centred pattern.
        if (!(request.read.at = parseAt(value))) return "bad --at '" + value + "' (column 0-54, row 0-17, as 10,4)";
    } else {
        // Reached for cropOption by elimination, so a new option needs a branch of its own above.
        request.read.crop = true;
    }
    return std::nullopt;
}

// Both checks come before the first byte of output, so a set that cannot be exported leaves `out`
// empty.
int exportRle(const std::string& directory, std::FILE* out, std::FILE* err) {
    Game game;
    try {
        readSaveSetFrom(directory, game);
    } catch (const IoFailure& failed) {
        return failure(err, kCommand, "cannot read the save set in " + directory + ": " + describeFailure(failed));
    }
    // writeRle requires levels 1 to 5 only, and this is where export makes sure of it.
    if (!fieldHasOnlyLevels(game.liveField)) {
        return failure(err, kCommand, "the field in " + directory + " holds bytes that are no level 1-5; RLE cannot carry them");
    }
    std::fputs(writeRle({game.settings, game.liveField, game.state.generation}).c_str(), out);
    return finishOutput(out, err, kCommand, 0);
}

// The whole file, or why not.
std::optional<std::string> readWhole(const std::string& path, std::string& text) {
    // Declared outside the branch because `in` may point to it until the function returns.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) return std::string(std::strerror(errno));
        in = &file;
    }
    std::ostringstream whole;
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived; gcount keeps
    // them from being lost. A file of 150000 bytes comes as two blocks of 65536 and one of 18928,
    // and the next read gets 0 and ends the loop.
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        whole.write(buffer, in->gcount());
        // Tested after each block, so endless input is stopped at most one block past the limit. A
        // file of exactly the limit passes.
        if (static_cast<std::size_t>(whole.tellp()) > kLargestFile) return std::string("larger than 16 MB, no RLE of this field");
    }
    // A normal end of file sets eof and fail but not bad, so bad alone means that reading broke
    // off.
    if (in->bad()) return std::string("read error");
    text = whole.str();
    return std::nullopt;
}

// Reads and parses the whole text before the directory is written, so a faulty file changes
// nothing there. executeRle must have checked that words[1], the file, exists; words[2] is the
// optional directory.
int importRle(const RleRequest& request, std::FILE* err) {
    const std::string& path = request.words[1];
    const std::string directory = request.words.size() > 2 ? request.words[2] : ".";
    std::string text;
    if (std::optional<std::string> problem = readWhole(path, text)) return failure(err, kCommand, path + ": " + *problem);
    const RleReadResult result = readRle(text, request.read);
    if (!result.pattern) {
        return failure(err, kCommand, path + ":" + std::to_string(result.error.line) + ":" +
                                          std::to_string(result.error.column) + ": " + result.error.message);
    }
    // Notes are no failure: they go to `err` and the import carries on.
    for (const std::string& note : result.notes) std::fprintf(err, "zentilo rle: %s: %s\n", path.c_str(), note.c_str());
    Game game;
    game.settings = result.pattern->settings;
    game.liveField = result.pattern->field;
    game.state.generation = result.pattern->generation;
    try {
        // An empty name means there is no rescue set to tell of.
        const std::string kept = writeSaveSetIn(directory, game, "replaced by zentilo rle import");
        if (!kept.empty()) tellKept(err, kCommand, directory, kept);
    } catch (const IoFailure& failed) {
        return failure(err, kCommand, "cannot write the save set in " + directory + ": " + describeFailure(failed));
    }
    return 0;
}

// Checks options, then the subcommand, then its number of words, and only then does any work. Each
// wrong command line ends with status 2 through usageError.
int executeRle(const std::vector<ExploreValue>& options, const std::vector<std::string>& words, std::FILE* out,
               std::FILE* err) {
    RleRequest request;
    for (const ExploreValue& option : options) {
        if (auto problem = readRleOption(option, request)) return usageError(err, kCommand, *problem);
    }
    request.words = words;
    if (words.empty()) return usageError(err, kCommand, "export or import?");
    if (words[0] == "export") {
        if (words.size() > 2) return usageError(err, kCommand, "unexpected argument '" + words[2] + "'");
        if (request.read.at || request.read.crop || request.liveLevelGiven) {
            return usageError(err, kCommand, "--level, --at and --crop are for import");
        }
        return exportRle(words.size() > 1 ? words[1] : ".", out, err);
    }
    if (words[0] == "import") {
        if (words.size() < 2) return usageError(err, kCommand, "import needs the RLE file (- for standard input)");
        if (words.size() > 3) return usageError(err, kCommand, "unexpected argument '" + words[3] + "'");
        return importRle(request, err);
    }
    return usageError(err, kCommand, "unknown subcommand '" + words[0] + "' (export or import)");
}

}  // namespace

const ExploreCommand kRleCommand = {kCommand, "print the save set as extended RLE, or write it from RLE", kRleOptions,
                                    kRleUsage, executeRle};

}  // namespace zentilo
