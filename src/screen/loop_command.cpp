#include "console/console.h"
#include "screen/menu.h"
#include "sim/generation.h"
#include "sim/world.h"

namespace zentilo {

// The key test comes before every step, so a key typed ahead stops the loop
// before its first step. keyWaiting also brings the terminal up to date, so
// the user always sees the generation that the key stops at.
void runLoop() {
    game.looping = 1;
    while (!keyWaiting()) {
        nextGeneration();
        delayMs(settings.baseDelay * 20);
    }
    waitKey();  // only the 0 of an arrow: its scan code is the menu's
    game.looping = 0;
}

}  // namespace zentilo
