#pragma once
// The game stepped generation after generation with nothing on a screen:
// the same step the menu's " Uusi sukupolvi " takes, counter and all, with
// the numbers of each generation and how the run ended.
#include <cstdint>
#include <functional>
#include <vector>

#include "explore/field_history.h"
#include "explore/level_counts.h"
#include "sim/world.h"

namespace zentilo {

// still: the field no longer changes; cycle: it came back to a field it
// had held before; running: neither, within the generations allowed.
enum class RunEnd { still, cycle, running };
const char* runEndName(RunEnd end);

// One generation as the CSV shows it: the counter as the game keeps it
// (past 9999 it starts again from 0), the counts, and the cells that this
// generation changed.
struct GenerationFigures {
    std::int16_t generation;
    LevelCounts counts;
    int changed;
};

// How a run ended. For still and cycle, generation is the counter where the
// repeating field was first reached and counts are that field's; period is
// 1 for still. For running, they are the counter and counts after the last
// generation, and period is 0.
struct RunSummary {
    RunEnd end;
    std::int16_t generation;
    int period;
    LevelCounts counts;
};

// What a run does about a field that repeats: ends there, goes on to the
// last generation with the summary telling of the first repeat, or looks
// for none (the summary then says running, and nothing is kept per step).
enum class Repeats { stop, watch, ignore };

class HeadlessRun {
public:
    using Observer = std::function<void(const GenerationFigures&)>;

    // Steps the game up to `generations` times. The observer, when given,
    // sees the start and then every generation.
    RunSummary run(Game& game, int generations, Repeats repeats, const Observer& observer = {});

private:
    FieldHistory history_;
    std::vector<std::int16_t> counters_;
};

}  // namespace zentilo
