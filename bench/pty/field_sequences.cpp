/*
 * Sets up a game at a sequence's starting field and advances it with the program's own step,
 * painting into the console given. Callers must pass the same game and console to every step,
 * since the model holds what earlier steps painted.
 */
#include "field_sequences.h"

#include <stdexcept>

#include "commands/generator.h"
#include "commands/step.h"
#include "program/main_program.h"
#include "screen/painting.h"

namespace zentilo::bench {

std::string_view sequenceName(FieldSequence sequence) {
    return sequence == FieldSequence::busy ? "busy (first generator field, limits 11 12 13 14)"
                                           : "every cell (level 2 field, default limits)";
}

std::uint8_t ModelOnlyDevice::readKey() { throw std::logic_error("a key was read from a device that has none"); }

Game startSequence(Console& console, FieldSequence sequence) {
    // A fresh game, so the generator's sequence starts from its beginning.
    Game game;
    startUp(game, console);
    if (sequence == FieldSequence::busy) {
        game.settings.limit1 = 11;
        game.settings.limit2 = 12;
        game.settings.limit3 = 13;
        game.settings.limit4 = 14;
        generateField(game, console);
    } else {
        // Filling changes only the game's data, so the field is drawn separately to bring the
        // screen model in line before the first step.
        game.liveField.fill(2);
        drawField(console, game.liveField);
    }
    return game;
}

void stepSequence(Game& game, Console& console) { nextGeneration(game, console, StatusCode::loop); }

}  // namespace zentilo::bench
