// The exploring sweep: every limit set with the default options from the
// first generated field, at most 1,000 generations each, on all cores (the
// goal: under two minutes), with the generations it took and their rate per
// core; and one headless run's cost per generation, still and cycle
// detection included, against the bare step.
#include <benchmark/benchmark.h>

#include <thread>

#include "explore/generated_fields.h"
#include "explore/headless_run.h"
#include "explore/setting_values.h"
#include "explore/sweep.h"
#include "sim/generation.h"
#include "sim/world.h"

namespace {

using namespace zentilo;

// The generations a run took: up to where its repeat showed, or all.
long generationsTaken(const RunSummary& summary, int allowed) {
    if (summary.end == RunEnd::running) return allowed;
    return summary.generation + summary.period;
}

void BM_SweepAllLimitSets(benchmark::State& state) {
    SweepPlan plan;
    plan.ranges = {LimitRange{1, 44}, {1, 44}, {1, 44}, {1, 44}};
    plan.optionSets = {OptionSet{{true, true}, false}};
    plan.fields = 1;
    plan.generations = 1000;
    plan.jobs = state.range(0) > 0 ? static_cast<unsigned>(state.range(0)) : std::thread::hardware_concurrency();
    long generations = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        Sweep sweep(plan);
        generations = 0;
        runs = sweep.execute([&](const SweepRun&, const RunSummary& summary) {
            generations += generationsTaken(summary, plan.generations);
        }, [](std::size_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["generations"] = static_cast<double>(generations);
    state.counters["threads"] = plan.jobs;
    state.counters["gens_per_s"] = benchmark::Counter(static_cast<double>(generations) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    state.counters["gens_per_s_per_thread"] = benchmark::Counter(
        static_cast<double>(generations) * state.iterations() / plan.jobs, benchmark::Counter::kIsRate);
}
// 0: one thread per core, as the command's default.
BENCHMARK(BM_SweepAllLimitSets)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// A run that keeps changing for all its 1,000 generations (limits
// 9,10,13,14, found by the sweep), so every generation is stepped, counted
// and looked up in the history.
void BM_HeadlessRunPerGeneration(benchmark::State& state) {
    const Field start = generatedFields(1).back();
    HeadlessRun run;
    for (auto _ : state) {
        Game game;
        game.liveField = start;
        applyLimits(game.settings, {9, 10, 13, 14});
        benchmark::DoNotOptimize(run.run(game, 1000, Repeats::stop));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HeadlessRunPerGeneration)->Unit(benchmark::kMicrosecond);

void BM_BareStepPerGeneration(benchmark::State& state) {
    const Field start = generatedFields(1).back();
    for (auto _ : state) {
        Game game;
        game.liveField = start;
        applyLimits(game.settings, {9, 10, 13, 14});
        for (int i = 0; i < 1000; ++i) stepGeneration(game);
        benchmark::DoNotOptimize(game.liveField);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BareStepPerGeneration)->Unit(benchmark::kMicrosecond);

}  // namespace
