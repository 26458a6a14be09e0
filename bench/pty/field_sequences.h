#pragma once
// The field sequences the benchmarks replay, made by the program's own code:
// its start-up screen, its generator and its generation step, painted into
// the screen model as the loop command paints them.
#include <string_view>

namespace zentilo::bench {

enum class FieldSequence {
    // The first generator field stepped with the limits 11 12 13 14: a
    // quarter to a half of the cells change every generation.
    busy,
    // A field of level 2 stepped with the default limits: it flips between
    // level 2 and level 3, every cell every generation.
    everyCell,
};

std::string_view sequenceName(FieldSequence sequence);

// The world and the screen model where the sequence starts: the first screen
// of the program with the sequence's field painted, in the loop command.
void startSequence(FieldSequence sequence);

// One generation of the sequence: the program's generation step.
void stepSequence();

}  // namespace zentilo::bench
