/*
 * Advances the game by one generation, then paints from the new state, never the old.
 */
#include "commands/step.h"

#include "sim/generation.h"

namespace zentilo {

void nextGeneration(Game& game, Console& console, StatusCode status) {
    showStatus(console, status);
    stepGeneration(game);
    showGeneration(console, game.state.generation);
    drawField(console, game.liveField);
}

}  // namespace zentilo
