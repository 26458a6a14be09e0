// Zentilo in a web page: the program runs on the page's terminal, its working
// directory a copy of the save set kept in the browser's storage. When a run
// ends the screen stays as the program left it, and a key starts a fresh run.
#include <unistd.h>

#include "browser/browser_device.h"
#include "files/file_calls.h"
#include "browser/page_bridge.h"
#include "browser/page_save_store.h"
#include "console/console.h"
#include "program/main_program.h"
#include "sim/world.h"

namespace {

// Where the save files live; the help text comes with the page elsewhere.
constexpr char kWorkingDirectory[] = "/zentilo";

// One run of the program on fresh objects, from the moment this tab may play
// to the moment what it saved is kept; returns its exit status.
int runOnce(zentilo::BrowserDevice& device) {
    zentilo::Console console(device);
    zentilo::Game game;
    zentilo::FileCalls files;
    zentilo::PageSaveStore saves(files);
    zentilo_page_begin_run(&game);
    int status = zentilo::runProgram(game, console, {files, saves});
    console.flush();
    device.draw();
    // Only the confirmed quit ends a run with 0, and it saved what there was.
    const bool keepGame = status != 0 && game.state.modified;
    zentilo_page_end_run(status, saves.replaced() ? 1 : 0, keepGame ? 1 : 0);
    return status;
}

}  // namespace

int main() {
    zentilo_page_make_directory(kWorkingDirectory);
    if (chdir(kWorkingDirectory) != 0) return 1;
    for (;;) {
        zentilo::BrowserDevice device;
        runOnce(device);
        device.waitForAnyInput();
    }
}
