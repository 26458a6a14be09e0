// The generation step, in time per generation: the compute pass alone, the
// cell-by-cell rule it replaces, and the whole step with its painting into the
// screen model. The console's device shows nothing, so painting only touches
// the model.
#include <benchmark/benchmark.h>

#include "commands/generator.h"
#include "commands/step.h"
#include "console/console.h"
#include "field_sequences.h"
#include "sim/generation.h"
#include "sim/reference_rule.h"
#include "sim/world.h"

namespace {

using namespace zentilo;
using zentilo::bench::ModelOnlyDevice;

// The first generated field of a fresh game, with the default settings.
Game startFromGeneratedField(Console& console) {
    Game game;
    generateField(game, console);
    game.priorField = game.liveField;
    return game;
}

void BM_ComputePass(benchmark::State& state) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startFromGeneratedField(console);
    for (auto _ : state) {
        computeNextField(game.priorField, game.settings, game.liveField);
        benchmark::DoNotOptimize(game.liveField);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePass);

void BM_ComputePassCellByCell(benchmark::State& state) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startFromGeneratedField(console);
    for (auto _ : state) {
        for (int column = 0; column < kFieldColumns; ++column) {
            for (int row = 0; row < kFieldRows; ++row) {
                game.liveField.at(column, row) = clampLevel(newLevel(game.priorField, game.settings,
                                                                     static_cast<std::uint8_t>(column),
                                                                     static_cast<std::uint8_t>(row)));
            }
        }
        benchmark::DoNotOptimize(game.liveField);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePassCellByCell);

// The field keeps evolving from step to step, as in the loop command.
void BM_WholeStep(benchmark::State& state) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startFromGeneratedField(console);
    for (auto _ : state) {
        nextGeneration(game, console, StatusCode::blank);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeStep);

}  // namespace
