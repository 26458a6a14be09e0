#include "commands/step.h"

#include "screen/painting.h"
#include "sim/generation.h"

namespace zentilo {

void nextGeneration(Game& game, Console& console) {
    showStatus(console, game.state.looping == 1 ? StatusCode::loop : StatusCode::blank);
    stepGeneration(game);
    showGeneration(console, game.state.generation);
    drawField(console, game.liveField);
}

}  // namespace zentilo
