/*
 * Steps a game, reports each generation to an observer, and finds the first repeated field through
 * FieldHistory. The history numbers fields by step, while the summary needs the game's own
 * counter, so counters_ holds that counter at the same index. Both must therefore grow together.
 */
#include "explore/headless_run.h"

#include "sim/generation.h"

namespace zentilo {

const char* runEndName(RunEnd end) {
    switch (end) {
        case RunEnd::still:
            return "still";
        case RunEnd::cycle:
            return "cycle";
        case RunEnd::running:
            break;
    }
    return "running";
}

RunSummary HeadlessRun::run(Game& game, int generations, Repeats repeats, const Observer& observer) {
    history_.start(game);
    counters_.clear();
    counters_.push_back(game.state.generation);
    if (observer) observer({game.state.generation, countLevels(game.liveField), 0});

    std::optional<RunSummary> repeat;
    for (int step = 1; step <= generations; ++step) {
        stepGeneration(game);
        if (observer) {
            observer({game.state.generation, countLevels(game.liveField),
                      changedCells(game.priorField, game.liveField)});
        }
        if (repeat || repeats == Repeats::ignore) continue;
        if (std::optional<int> earlier = history_.repeatOf(game.liveField)) {
            // Fields A, B, C, B: step 3 matches step 1, so the period is 2 and counters_[1] is
            // reported.
            const int period = step - *earlier;
            repeat = RunSummary{period == 1 ? RunEnd::still : RunEnd::cycle, counters_[*earlier], period,
                                countLevels(game.liveField)};
            if (repeats == Repeats::stop) break;
        } else {
            // repeatOf has just recorded this step, so its counter goes in too.
            counters_.push_back(game.state.generation);
        }
    }
    if (repeat) return *repeat;
    return {RunEnd::running, game.state.generation, 0, countLevels(game.liveField)};
}

}  // namespace zentilo
