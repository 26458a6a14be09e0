#include "field_sequences.h"

#include "program/main_program.h"
#include "screen/painting.h"
#include "sim/generation.h"
#include "sim/random_field.h"
#include "sim/world.h"

namespace zentilo::bench {

std::string_view sequenceName(FieldSequence sequence) {
    return sequence == FieldSequence::busy ? "busy (first generator field, limits 11 12 13 14)"
                                           : "every cell (level 2 field, default limits)";
}

void startSequence(FieldSequence sequence) {
    startUp();
    if (sequence == FieldSequence::busy) {
        settings.limit1 = 11;
        settings.limit2 = 12;
        settings.limit3 = 13;
        settings.limit4 = 14;
        randomSeed = 0;
        generateField();
    } else {
        liveField.fill(2);
        drawField();
    }
    game.looping = 1;
}

void stepSequence() { nextGeneration(); }

}  // namespace zentilo::bench
