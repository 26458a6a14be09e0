/*
 * Runs the program from its first screen to its exit: start-up, then one menu pass after another
 * until a pass returns true. An IoFailure that gets out of either is written on the screen and
 * goes on as a ProgramExit, which runProgram turns into the exit status.
 */
#include "program/main_program.h"

#include <cstdio>

#include "console/program_exit.h"
#include "files/io_failure.h"
#include "program/lock_wait_display.h"
#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {

void runProgramUntilExit(Game& game, Console& console, ProgramFiles files) {
    // The handler holds the console by reference and is not taken off here, so the console must
    // outlive later waits through these calls.
    files.calls.setLockWaitHandler([&console](FileCalls::LockWait event, bool saving) {
        return showLockWait(console, event, saving);
    });
    stopOnFailedFileOperation(console, [&] {
        startUp(game, console);
        MenuState menu;
        while (!runMainLoopPass(game, menu, console, files)) {
        }
    });
}

int runProgram(Game& game, Console& console, ProgramFiles files) {
    try {
        runProgramUntilExit(game, console, files);
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return 0;
}

void startUp(Game& game, Console& console) {
    console.start();
    initWorld(game);
    setDefaultSettings(game.settings);
    drawTitleScreen(console);
    showGeneration(console, game.state.generation);
    drawMenu(console);
}

bool runMainLoopPass(Game& game, MenuState& menu, Console& console, ProgramFiles files) {
    // Drawn on each pass, because the arrow keys in handleMenuKey only clear the old item and
    // change the choice.
    drawMenuItem(console, menu.choice, true);
    showStatus(console, StatusCode::menu);
    console.moveCursor(1, 1);
    return handleMenuKey(game, menu, console, files, console.readKeyCode());
}

void stopOnFailedFileOperation(Console& console, const std::function<void()>& work) {
    try {
        work();
    } catch (const IoFailure& failure) {
        char line[40];
        // The code is padded to three digits, so 5 prints as 005.
        std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(failure.code),
                      static_cast<unsigned>(failure.where.file), static_cast<unsigned>(failure.where.step));
        console.writeText(line);
        console.writeLineEnd();
        throw ProgramExit{failure.code, line};
    }
}

}  // namespace zentilo
