/*
 * Replaces the live field with a generated one, with the status text shown before the work starts.
 */
#include "commands/generator.h"

#include "screen/painting.h"
#include "sim/random_field.h"

namespace zentilo {

void generateField(Game& game, Console& console) {
    showStatus(console, StatusCode::generating);
    generateRandomField(game);
    drawField(console, game.liveField);
    showGeneration(console, game.state.generation);
}

}  // namespace zentilo
