#include "commands/load.h"

#include "savefiles/save_set.h"
#include "screen/painting.h"

namespace zentilo {

void loadGame(Game& game, Console& console, FileCalls& files) {
    showStatus(console, StatusCode::loading);
    readSaveSet(game, files);
    drawField(console, game.liveField);
    game.state.generation = keptInCounter(game.state.generation);
    showGeneration(console, game.state.generation);
}

}  // namespace zentilo
