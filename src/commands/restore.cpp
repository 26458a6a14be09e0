/*
 * Brings the start field back and then paints the counter and field from the restored state.
 */
#include "commands/restore.h"

#include "screen/painting.h"

namespace zentilo {

void restoreStartField(Game& game, Console& console) {
    showStatus(console, StatusCode::blank);
    restoreStart(game);
    showGeneration(console, game.state.generation);
    drawField(console, game.liveField);
}

}  // namespace zentilo
