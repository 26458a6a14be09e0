#include "commands/loop.h"

#include "commands/step.h"

namespace zentilo {

// The key test comes before every step, so a key typed ahead stops the loop
// before its first step. keyWaiting also offers the screen to the device,
// which may show only some generations (a terminal, at most one frame per
// refresh); the key read at the end shows the screen whole, so the user
// always sees the generation that the key stops at.
void runLoop(Game& game, Console& console) {
    while (!console.keyWaiting()) {
        nextGeneration(game, console, StatusCode::loop);
        console.delayMs(game.settings.baseDelay * kDelayUnitMs);
    }
    console.readKeyCode();  // only the 0 of an arrow: its scan code is the menu's
}

}  // namespace zentilo
