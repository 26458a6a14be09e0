/*
 * Brings a saved game back and paints it.
 */
#include "commands/load.h"

#include "savefiles/save_store.h"
#include "screen/painting.h"

namespace zentilo {

void loadGame(Game& game, Console& console, SaveStore& saves) {
    showStatus(console, StatusCode::loading);
    saves.load(game);
    drawField(console, game.liveField);
    // A loaded 10000 becomes 0 in the state too, not just on the screen.
    game.state.generation = keptInCounter(game.state.generation);
    showGeneration(console, game.state.generation);
}

}  // namespace zentilo
