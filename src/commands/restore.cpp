#include "commands/restore.h"

#include "screen/painting.h"

namespace zentilo {

void restoreStartField(Game& game, Console& console) {
    showStatus(console, StatusCode::blank);
    game.state.generation = 0;
    showGeneration(console, game.state.generation);
    game.liveField = game.startField;
    drawField(console, game.liveField);
}

}  // namespace zentilo
