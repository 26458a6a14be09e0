/*
 * Numbers every run of a plan, lets worker threads take the numbers in blocks, and emits the
 * results in number order on the calling thread. A run is built from its number alone by runAt, so
 * workers share only the counters, flags and result slots of SweepWork. The calling thread
 * alternates between emitting the finished runs at the front and polling, and joins the workers
 * before it returns.
 */
#include "explore/sweep.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "explore/generated_fields.h"

namespace zentilo {
namespace {

// Runs are taken by the threads this many at a time: few enough that the
// threads finish together, many enough that they seldom meet at the counter.
constexpr std::size_t kRunsPerTake = 16;

// What the threads share while a sweep runs. Each run's summary is written
// by one thread and then published by its finished flag.
struct SweepWork {
    // Both vectors get their full size here and never grow, so a worker can write its slot while
    // others use theirs.
    explicit SweepWork(std::size_t runs) : summaries(runs), finished(runs) {}
    std::vector<RunSummary> summaries;
    std::vector<std::atomic<bool>> finished;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finishedCount{0};
    std::atomic<bool> stopping{false};
};

}  // namespace

std::vector<Limits> limitSetsIn(const std::array<LimitRange, 4>& ranges) {
    std::vector<Limits> sets;
    for (int a = ranges[0].low; a <= ranges[0].high; ++a) {
        // Each loop starts at least one above the limit before it, which keeps the four strictly
        // rising. Ranges 1-2, 1-3, 3 and 4 give only 1,2,3,4. Ranges that allow no rising set give
        // an empty list, and the sweep then has no runs.
        for (int b = std::max(a + 1, ranges[1].low); b <= ranges[1].high; ++b) {
            for (int c = std::max(b + 1, ranges[2].low); c <= ranges[2].high; ++c) {
                for (int d = std::max(c + 1, ranges[3].low); d <= ranges[3].high; ++d) {
                    sets.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                    static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)});
                }
            }
        }
    }
    return sets;
}

Game startOf(const SweepRun& run, const Field& field) {
    Game game;
    applyLimits(game.settings, run.limits);
    applyEdgeJoins(game.settings, run.options.joins);
    game.settings.countSelf = run.options.countSelf ? 1 : 0;
    game.liveField = field;
    return game;
}

// The plan is moved in first and the lists are built from plan_, so plan_ must stay the first
// member declared.
Sweep::Sweep(SweepPlan plan)
    : plan_(std::move(plan)), limitSets_(limitSetsIn(plan_.ranges)), fields_(generatedFields(plan_.fields)) {}

// The field changes fastest and the limits slowest. With 2 fields and 3 option sets, index 11
// gives field 11 % 2 = 1, option 5 % 3 = 2 and limits 5 / 3 = 1, counted from 0. The index must be
// below runCount().
SweepRun Sweep::runAt(std::size_t index) const {
    const std::size_t fieldCount = fields_.size();
    const std::size_t optionCount = plan_.optionSets.size();
    const std::size_t field = index % fieldCount;
    const std::size_t option = index / fieldCount % optionCount;
    const std::size_t limits = index / fieldCount / optionCount;
    return {limitSets_[limits], plan_.optionSets[option], static_cast<int>(field) + 1};
}

std::size_t Sweep::execute(const Emit& emit, const Poll& poll) {
    const std::size_t total = runCount();
    SweepWork work(total);
    auto worker = [this, &work, total] {
        HeadlessRun headless;
        while (!work.stopping.load(std::memory_order_relaxed)) {
            // Each take gets a block of its own. With 40 runs the blocks start at 0, 16 and 32,
            // the last is cut at 40, and a later take gets 48 or more and ends the worker.
            const std::size_t first = work.next.fetch_add(kRunsPerTake);
            if (first >= total) return;
            const std::size_t last = std::min(first + kRunsPerTake, total);
            for (std::size_t i = first; i < last && !work.stopping.load(std::memory_order_relaxed); ++i) {
                const SweepRun run = runAt(i);
                Game game = startOf(run, fields_[run.field - 1]);
                work.summaries[i] = headless.run(game, plan_.generations, Repeats::stop);
                // The release store pairs with the acquire load in emitReady, so a summary is
                // complete before it is read. The flag must therefore be set after the summary.
                work.finished[i].store(true, std::memory_order_release);
                work.finishedCount.fetch_add(1, std::memory_order_relaxed);
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned jobs = std::max(1u, plan_.jobs);
    for (unsigned i = 0; i < jobs; ++i) threads.emplace_back(worker);

    std::size_t emitted = 0;
    auto emitReady = [&] {
        while (emitted < total && work.finished[emitted].load(std::memory_order_acquire)) {
            emit(runAt(emitted), work.summaries[emitted]);
            ++emitted;
        }
    };
    // With no runs at all, the first pass ends the loop before poll is called.
    while (true) {
        emitReady();
        if (emitted == total) break;
        if (!poll(work.finishedCount.load(std::memory_order_relaxed))) {
            work.stopping.store(true);
            break;
        }
    }
    // The workers use work and this object by reference, so they must end before the function
    // returns. After a stop each one still completes the run it is in.
    for (std::thread& thread : threads) thread.join();
    // What finished before the stop, up to the first gap, still comes out.
    emitReady();
    return emitted;
}

}  // namespace zentilo
