/*
 * Sets up the console, the world and the first screen, then makes passes that each act on one key
 * code until game.quitRequested is no longer 0.
 */
#include "screen/main_program.h"

#include "console/console.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {

void runProgram() {
    startUp();
    while (game.quitRequested == 0) runMainLoopPass();
}

void startUp() {
    startConsole();
    initWorld();
    setDefaultSettings();
    drawTitleScreen();
    showGeneration();
    drawMenu();
}

void runMainLoopPass() {
    drawMenuItem(game.menuChoice, 1);
    showStatus(statusMenu);
    moveCursor(1, 1);
    waitKey();
    handleMenuKey(game.lastKey);
}

}  // namespace zentilo
