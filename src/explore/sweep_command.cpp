// zentilo sweep: every limit set in ranges, times option sets and fields.
#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "explore/command_support.h"
#include "explore/explore_commands.h"
#include "explore/progress_bar.h"
#include "explore/sweep.h"

namespace zentilo {
namespace {

constexpr const char* kCommand = "sweep";
constexpr int kStatusStopped = 130;  // as a shell reports a program ended by Ctrl-C

constexpr char kSweepUsage[] =
    "Usage: zentilo sweep [OPTION]...\n"
    "Runs every limit set with L1 < L2 < L3 < L4 in the ranges, with each option set\n"
    "and each generated field, until the field is still, cycles or the generations\n"
    "run out, and prints one CSV line per run:\n"
    "limit1,limit2,limit3,limit4,join_edges,count_self,field," "end,generation,period,level1,...,level5.\n"
    "\n"
    "  --limits R1,R2,R3,R4  a range per limit, as 1-44 or 9 (default 1-44 for each)\n"
    "  --join-edges=lr,tb|lr|tb|none|all  the edge joins to run; may be given\n"
    "                        again for more (default lr,tb)\n"
    "  --count-self=yes|no|both  (default no)\n"
    "  --fields K            the first K fields of the program's generator (default 1)\n"
    "  --generations N       at most this many generations a run (default 1000)\n"
    "  --jobs J              threads (default: one per core)\n"
    "  --help                show this text\n"
    "A progress bar is shown on standard error when it is a terminal; Ctrl-C stops\n"
    "the sweep with the lines so far complete.\n";

// The edge joins and self counts are gathered apart while options are read; readSweep then crosses
// them into the plan's option sets.
struct SweepRequest {
    SweepPlan plan;
    std::vector<EdgeJoins> joins;
    std::vector<bool> countSelf;
};

// The key for the jobs has no case of its own in readOption and is handled by its default branch.
enum Option { limitsOption = 256, joinOption, selfOption, fieldsOption, generationsOption, jobsOption };

constexpr ExploreOption kSweepOptions[] = {
    {"limits", true, limitsOption},           {"join-edges", true, joinOption}, {"count-self", true, selfOption},
    {"fields", true, fieldsOption},           {"generations", true, generationsOption},
    {"jobs", true, jobsOption},
};

// Reads one option into the request, with a message as the result when the value is refused.
// Limits, fields, generations, jobs and the self count are replaced when given again, while edge
// joins add up.
std::optional<std::string> readOption(int option, const std::string& value, SweepRequest& request) {
    SweepPlan& plan = request.plan;
    switch (option) {
        case limitsOption: {
            auto ranges = parseLimitRanges(value);
            if (!ranges) return "bad --limits '" + value + "' (four ranges of 1-44, as 1-44,1-44,9,10-30)";
            plan.ranges = *ranges;
            return std::nullopt;
        }
        case joinOption:
            if (value == "all") {
                // The order here is the order in which the joins appear in the output for each
                // limit set.
                for (EdgeJoins joins : {EdgeJoins{true, true}, {true, false}, {false, true}, {false, false}}) {
                    request.joins.push_back(joins);
                }
            } else if (auto joins = parseEdgeJoins(value)) {
                // Added to the list, so giving lr and then tb runs both. Repeats are not removed:
                // lr given twice runs, and prints, everything for lr twice.
                request.joins.push_back(*joins);
            } else {
                return "bad --join-edges '" + value + "' (lr,tb, lr, tb, none or all)";
            }
            return std::nullopt;
        case selfOption:
            if (value == "both") {
                // Assigned, not added, so the last one given counts. The plain "no" runs come
                // before the "yes" runs.
                request.countSelf = {false, true};
            } else if (auto yes = parseYesNo(value)) {
                request.countSelf = {*yes};
            } else {
                return "bad --count-self '" + value + "' (yes, no or both)";
            }
            return std::nullopt;
        case fieldsOption: {
            // The bounds here and for the generations fit an int, so the casts lose nothing.
            auto count = parseNumber(value, 1, 100000);
            if (!count) return "bad --fields '" + value + "' (1 or more)";
            plan.fields = static_cast<int>(*count);
            return std::nullopt;
        }
        case generationsOption: {
            auto count = parseNumber(value, 0, 100000000);
            if (!count) return "bad --generations '" + value + "' (0 or more)";
            plan.generations = static_cast<int>(*count);
            return std::nullopt;
        }
        default: {
            auto count = parseNumber(value, 1, 1024);
            if (!count) return "bad --jobs '" + value + "' (1 to 1024)";
            plan.jobs = static_cast<unsigned>(*count);
            return std::nullopt;
        }
    }
}

std::optional<std::string> readSweep(const std::vector<ExploreValue>& options, const std::vector<std::string>& words,
                                     SweepRequest& request) {
    // The ranges and the number of threads get their defaults before the options are read, so that
    // a given option overwrites them.
    request.plan.ranges = {LimitRange{1, 44}, {1, 44}, {1, 44}, {1, 44}};
    // hardware_concurrency may return 0 when the number of cores is not known; one thread is used
    // then.
    request.plan.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (const ExploreValue& option : options) {
        if (auto problem = readOption(option.key, option.value, request)) return problem;
    }
    if (!words.empty()) return "unexpected argument '" + words[0] + "'";
    // These two defaults have to wait until the options are read. Edge joins are appended, so a
    // default put in earlier would be run as well as the ones asked for.
    if (request.joins.empty()) request.joins.push_back({true, true});
    if (request.countSelf.empty()) request.countSelf.push_back(false);
    // Every join with every self count, the join in the outer loop: "all" with "both" gives 4
    // times 2, or 8, option sets.
    for (EdgeJoins joins : request.joins) {
        for (bool self : request.countSelf) request.plan.optionSets.push_back({joins, self});
    }
    return std::nullopt;
}

// Prints the seven columns that name the run and a trailing comma, after which printSummary adds
// the rest of the row. The order must stay that of the header in executeSweep.
void printRun(std::FILE* out, const SweepRun& run, const RunSummary& summary) {
    std::fprintf(out, "%d,%d,%d,%d,%s,%s,%d,", run.limits[0], run.limits[1], run.limits[2], run.limits[3],
                 edgeJoinsName(run.options.joins).c_str(), run.options.countSelf ? "yes" : "no", run.field);
    printSummary(out, summary);
}

// Ctrl-C and an end signal are taken by this thread alone, while it waits
// between batches of lines, and stop the sweep; the worker threads, started
// with them blocked, never see them.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        // Keeps the old mask for the destructor. A blocked signal stays pending, so one that comes
        // while lines are being printed is still found by the next wait.
        pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    // A copy would set the old mask a second time when it is destroyed, so there is none.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits up to the given time; true when a stop signal came.
    bool waitForStop(long milliseconds) {
        // Whole seconds and the rest in nanoseconds, which must stay below one second: 50 gives 0
        // and 50000000, 1500 gives 1 and 500000000.
        const timespec wait{milliseconds / 1000, milliseconds % 1000 * 1000000};
        // The result is the signal's number, or -1 when the time ran out or the wait was
        // interrupted; both of those count as no stop.
        return sigtimedwait(&signals_, nullptr, &wait) > 0;
    }

private:
    sigset_t signals_;
    sigset_t before_;
};

// Sets up the sweep, gives it one function to print a run and one to wait, and reports how far it
// came. Sweep::execute calls both on this thread, so out, the progress bar and the stopped flag
// need no lock.
int executeSweep(const std::vector<ExploreValue>& options, const std::vector<std::string>& words, std::FILE* out,
                 std::FILE* err) {
    SweepRequest request;
    if (std::optional<std::string> problem = readSweep(options, words, request)) return usageError(err, kCommand, *problem);
    // Must come before execute, because the threads started there inherit the signal mask of this
    // one. It comes after the options are read, so a usage error returns with the mask untouched.
    StopSignals stopSignals;
    Sweep sweep(request.plan);
    const std::size_t total = sweep.runCount();
    std::optional<ProgressBar> progress;
    // Without a terminal the optional stays empty, and no bar is mixed into a log or a pipe.
    if (isatty(fileno(err))) progress.emplace(err, total);

    std::fprintf(out, "limit1,limit2,limit3,limit4,join_edges,count_self,field,%s\n", kSummaryColumns);
    bool stopped = false;
    const std::size_t written = sweep.execute(
        [out](const SweepRun& run, const RunSummary& summary) { printRun(out, run, summary); },
        [&](std::size_t finished) {
            if (progress) progress->show(finished);
            // This wait also sets the pace of the loop in Sweep::execute, which would otherwise
            // spin while the workers run. Finished rows are thus printed, and the bar renewed,
            // about every 50 milliseconds.
            stopped = stopSignals.waitForStop(50);
            return !stopped;
        });
    // The bar is cleared before the message below goes to the same stream.
    if (progress) progress->clear();
    // The rows are pushed out first, so that on a shared terminal they stand before the message
    // about the stop.
    std::fflush(out);
    if (stopped) {
        // The count covers the rows emitted after the stop too, since execute returns only once
        // those are out.
        std::fprintf(err, "zentilo sweep: stopped: %zu of %zu runs written\n", written, total);
        return finishOutput(out, err, kCommand, kStatusStopped);
    }
    return finishOutput(out, err, kCommand, 0);
}

}  // namespace

const ExploreCommand kSweepCommand = {kCommand, "run every limit set in ranges on all cores, one CSV line a run",
                                      kSweepOptions, kSweepUsage, executeSweep};

}  // namespace zentilo
