// The renderer alone, per generation of the two field sequences (busy and
// every cell changing), as the program sets it up: time per generation and
// bytes per generation. The screens
// are painted by the program's own step beforehand, so only rendering is
// timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "console/console.h"
#include "terminal/terminal_renderer.h"
#include "sim/world.h"
#include "field_sequences.h"

namespace {

using namespace zentilo;
using namespace zentilo::bench;

constexpr int kGenerations = 200;

// The screen at the start and after each generation.
std::vector<ScreenModel> recordSequence(FieldSequence sequence) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startSequence(console, sequence);
    std::vector<ScreenModel> screens{console.model()};
    console.model().forgetEffects();
    for (int i = 0; i < kGenerations; ++i) {
        stepSequence(game, console);
        screens.push_back(console.model());
    }
    return screens;
}

void BM_RenderGeneration(benchmark::State& state, FieldSequence sequence) {
    std::vector<ScreenModel> screens = recordSequence(sequence);
    TerminalRenderer start;
    std::string out;
    start.render(screens[0], out);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TerminalRenderer renderer = start;
        for (int i = 1; i <= kGenerations; ++i) {
            out.clear();
            renderer.render(screens[i], out);
            bytes += out.size();
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double generations = static_cast<double>(state.iterations()) * kGenerations;
    state.counters["bytes/gen"] = static_cast<double>(bytes) / generations;
    state.counters["time/gen"] =
        benchmark::Counter(generations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_RenderGeneration, busy, FieldSequence::busy);
BENCHMARK_CAPTURE(BM_RenderGeneration, every_cell, FieldSequence::everyCell);

}  // namespace
