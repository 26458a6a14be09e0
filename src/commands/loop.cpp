#include "commands/loop.h"

#include "commands/step.h"

namespace zentilo {

// The key test comes before every step, so a key typed ahead stops the loop
// before its first step. keyWaiting also brings the terminal up to date, so
// the user always sees the generation that the key stops at.
void runLoop(Game& game, Console& console) {
    while (!console.keyWaiting()) {
        nextGeneration(game, console, StatusCode::loop);
        console.delayMs(game.settings.baseDelay * kDelayUnitMs);
    }
    console.readKeyCode();  // only the 0 of an arrow: its scan code is the menu's
}

}  // namespace zentilo
