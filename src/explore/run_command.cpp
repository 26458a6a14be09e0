// zentilo run: a saved or generated game stepped without a screen.
#include <optional>
#include <string>

#include "explore/command_support.h"
#include "explore/explore_commands.h"
#include "explore/generated_fields.h"
#include "explore/headless_run.h"
#include "explore/save_set_directory.h"
#include "explore/setting_values.h"

namespace zentilo {
namespace {

// Names the command in the table entry at the end and in every usage error and failure message
// below.
constexpr const char* kCommand = "run";

// The limit range and the default generations given here repeat what parseLimits and RunRequest
// hold, so a change there needs one here too.
constexpr char kRunUsage[] =
    "Usage: zentilo run [--from DIR | --generated N] [OPTION]...\n"
    "Steps a game without the screen, as the menu's step does, and prints one CSV\n"
    "line per generation (the start first): generation,level1,...,level5,changed.\n"
    "\n"
    "  --from DIR           start from the save set in DIR (default: the current\n"
    "                       directory)\n"
    "  --generated N        start from the Nth field of the program's generator, as\n"
    "                       if Generaattori were chosen N times after start\n"
    "  --limits L1,L2,L3,L4 the four life limits, 1 to 44\n"
    "  --join-edges=lr,tb|lr|tb|none   which edges are joined\n"
    "  --count-self=yes|no  whether a cell's own level counts\n"
    "  --generations N      how many generations (default 1000)\n"
    "  --summary            one line instead: how the run ended (still, cycle or\n"
    "                       running), the generation it was reached at, the period,\n"
    "                       and the counts there\n"
    "  --save DIR           write the final game as the save set of DIR\n"
    "  --help               show this text\n";

// An empty optional means the option was not given, and startGame then leaves that setting as the
// loaded set or the new game has it. The generations and the summary flag have plain defaults
// instead, since the run needs a value for them either way.
struct RunRequest {
    std::optional<std::string> from;
    std::optional<long> generated;
    std::optional<Limits> limits;
    std::optional<EdgeJoins> joins;
    std::optional<bool> countSelf;
    long generations = 1000;
    bool summary = false;
    std::optional<std::string> save;
};

// The keys start at 256, above the value of any single byte.
enum Option { fromOption = 256, generatedOption, limitsOption, joinOption, selfOption, generationsOption,
              summaryOption, saveOption };

// Only the summary takes no value. Each key here needs its case in readRunOption, where a key
// without one would be read as the save directory.
constexpr ExploreOption kRunOptions[] = {
    {"from", true, fromOption},
    {"generated", true, generatedOption},
    {"limits", true, limitsOption},
    {"join-edges", true, joinOption},
    {"count-self", true, selfOption},
    {"generations", true, generationsOption},
    {"summary", false, summaryOption},
    {"save", true, saveOption},
};

// Reads one option into the request; the result is empty when the value was accepted and the
// message for the user when it was not. An option given twice keeps its last value. A refused
// value may leave its field emptied, which does no harm because executeRun gives up on the
// request.
std::optional<std::string> readRunOption(int option, const std::string& value, RunRequest& request) {
    switch (option) {
        case fromOption:
            request.from = value;
            break;
        case generatedOption:
            // The parsed value is stored and tested in one step: "0" lies below the range, so the
            // field becomes empty and the message is returned. The upper bound also keeps the
            // number within the int that startGame casts it to.
            if (!(request.generated = parseNumber(value, 1, 1000000))) return "bad --generated '" + value + "' (1 or more)";
            break;
        case limitsOption:
            if (!(request.limits = parseLimits(value))) return "bad --limits '" + value + "' (four numbers 1-44, as 9,14,18,22)";
            break;
        case joinOption:
            if (!(request.joins = parseEdgeJoins(value))) return "bad --join-edges '" + value + "' (lr,tb, lr, tb or none)";
            break;
        case selfOption:
            if (!(request.countSelf = parseYesNo(value))) return "bad --count-self '" + value + "' (yes or no)";
            break;
        // Parsed into a local first, because the field is a plain long and must keep its default
        // unless a number was read. 0 is accepted, and the upper bound fits the int that
        // executeRun casts to.
        case generationsOption: {
            std::optional<long> count = parseNumber(value, 0, 100000000);
            if (!count) return "bad --generations '" + value + "' (0 or more)";
            request.generations = *count;
            break;
        }
        case summaryOption:
            request.summary = true;
            break;
        // Of the keys in kRunOptions only the save directory is left for this branch.
        default:
            request.save = value;
            break;
    }
    return std::nullopt;
}

// The options read into the request, or what is wrong with them.
std::optional<std::string> readRun(const std::vector<ExploreValue>& options, const std::vector<std::string>& words,
                                   RunRequest& request) {
    // The first bad value in command line order is the one reported, and a stray word is looked at
    // only when all the values were good.
    for (const ExploreValue& option : options) {
        if (auto problem = readRunOption(option.key, option.value, request)) return problem;
    }
    if (!words.empty()) return "unexpected argument '" + words[0] + "'";
    // Tested after the loop, so that the order in which the two were given does not matter.
    if (request.from && request.generated) return "--from and --generated cannot go together";
    return std::nullopt;
}

// One CSV row; the order must stay that of the header executeRun prints: generation, the five
// level counts, changed.
void printFigures(std::FILE* out, const GenerationFigures& figures) {
    std::fprintf(out, "%d,%d,%d,%d,%d,%d,%d\n", figures.generation, figures.counts[0], figures.counts[1],
                 figures.counts[2], figures.counts[3], figures.counts[4], figures.changed);
}

// The game the run starts from, with the settings the command line changes.
void startGame(const RunRequest& request, Game& game) {
    if (request.generated) {
        // Asks for the first N fields and takes the last, so N of 3 starts from the third. The
        // parser lets no N below 1 through. The settings stay those of a new Game.
        game.liveField = generatedFields(static_cast<int>(*request.generated)).back();
    } else {
        // With neither start named, the current directory is read. An IoFailure from here is left
        // to executeRun.
        readSaveSetFrom(request.from.value_or("."), game);
        // As the menu's load has it: a counter above 9999 shows, and is, 0.
        game.state.generation = keptInCounter(game.state.generation);
    }
    // The changes come after the load, which would otherwise overwrite them, and apply to a
    // generated start as well.
    if (request.limits) applyLimits(game.settings, *request.limits);
    if (request.joins) applyEdgeJoins(game.settings, *request.joins);
    if (request.countSelf) game.settings.countSelf = *request.countSelf ? 1 : 0;
}

// Goes from the options to the starting game, the run, the save and the exit status. The figures
// go to out and the messages to err, so a redirected CSV holds nothing but rows.
int executeRun(const std::vector<ExploreValue>& options, const std::vector<std::string>& words, std::FILE* out,
               std::FILE* err) {
    RunRequest request;
    if (std::optional<std::string> problem = readRun(options, words, request)) return usageError(err, kCommand, *problem);
    Game game;
    try {
        // The game is made ready before a header is printed, so a set that cannot be read leaves
        // no half output behind.
        startGame(request, game);
    } catch (const IoFailure& failed) {
        // Without a set at all, the other start is worth a word.
        const char* hint = failed.code == kFileNotFound ? " (--generated N starts from a generated field)" : "";
        // The fallback to "." must match the one in startGame, or the message would name another
        // directory than the one read.
        return failure(err, kCommand, "cannot read the save set in " + request.from.value_or(".") + ": " +
                                          describeFailure(failed) + hint);
    }
    HeadlessRun run;
    if (request.summary) {
        std::fprintf(out, "%s\n", kSummaryColumns);
        // A game to be saved is taken to the end; the summary is the same.
        printSummary(out, run.run(game, static_cast<int>(request.generations), request.save ? Repeats::watch : Repeats::stop));
    } else {
        std::fputs("generation,level1,level2,level3,level4,level5,changed\n", out);
        // The lambda prints each generation's figures as they are handed over, so no list of them
        // is built up here.
        run.run(game, static_cast<int>(request.generations), Repeats::ignore,
                [out](const GenerationFigures& figures) { printFigures(out, figures); });
    }
    // Saving comes after the run, so the set holds the game as the run left it. If it fails, the
    // figures already printed stand and the failure decides the status.
    if (request.save) {
        try {
            const std::string kept = writeSaveSetIn(*request.save, game, "replaced by zentilo run --save");
            // An empty name means that no older set had to be kept, and then there is nothing to
            // tell.
            if (!kept.empty()) tellKept(err, kCommand, *request.save, kept);
        } catch (const IoFailure& failed) {
            return failure(err, kCommand, "cannot write the save set in " + *request.save + ": " + describeFailure(failed));
        }
    }
    return finishOutput(out, err, kCommand, 0);
}

}  // namespace

const ExploreCommand kRunCommand = {kCommand, "step a game without the screen and print its figures as CSV", kRunOptions,
                                    kRunUsage, executeRun};

}  // namespace zentilo
