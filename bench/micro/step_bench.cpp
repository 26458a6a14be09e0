// The generation step, in time per generation: the compute pass alone, the
// cell-by-cell rule it replaces, and the whole step with its painting into the
// screen model. No console device is set, so painting only touches the model.
#include <benchmark/benchmark.h>

#include "sim/generation.h"
#include "sim/random_field.h"
#include "sim/world.h"

namespace {

using namespace zentilo;

// The first generated field of a run, with the default settings.
void startFromGeneratedField() {
    initWorld();
    setDefaultSettings();
    randomSeed = 0;
    generateField();
    priorField = liveField;
}

void BM_ComputePass(benchmark::State& state) {
    startFromGeneratedField();
    for (auto _ : state) {
        computeNextField();
        benchmark::DoNotOptimize(liveField);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePass);

void BM_ComputePassCellByCell(benchmark::State& state) {
    startFromGeneratedField();
    for (auto _ : state) {
        for (int column = kFirstColumn; column <= kLastColumn; ++column) {
            for (int row = kFirstRow; row <= kLastRow; ++row) {
                liveField.at(column, row) =
                    clampLevel(newLevel(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)));
            }
        }
        benchmark::DoNotOptimize(liveField);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePassCellByCell);

// The field keeps evolving from step to step, as in the loop command.
void BM_WholeStep(benchmark::State& state) {
    startFromGeneratedField();
    for (auto _ : state) {
        nextGeneration();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeStep);

}  // namespace
