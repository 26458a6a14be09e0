// Zentilo in a web page: the program runs on the page's terminal, its working
// directory kept in the browser's storage. When a run ends the screen stays
// as the program left it, and a key starts a fresh run.
#include <unistd.h>

#include "browser/browser_device.h"
#include "browser/page_bridge.h"
#include "console/console.h"
#include "files/file_calls.h"
#include "program/main_program.h"
#include "sim/world.h"

namespace {

// Where the save files live; the help text comes with the page elsewhere.
constexpr char kWorkingDirectory[] = "/zentilo";

// One run of the program on fresh objects; returns its exit status.
int runOnce(zentilo::BrowserDevice& device) {
    zentilo::Console console(device);
    zentilo::Game game;
    zentilo::FileCalls files;
    int status = zentilo::runProgram(game, console, files);
    console.flush();
    device.draw();
    return status;
}

}  // namespace

int main() {
    zentilo_page_mount_storage(kWorkingDirectory);
    if (chdir(kWorkingDirectory) != 0) return 1;
    for (;;) {
        zentilo_page_run_started();
        int status;
        {
            zentilo::BrowserDevice device;
            status = runOnce(device);
            // The save is written only on quitting: keep it before anything
            // else can happen to the page.
            zentilo_page_flush_storage();
            zentilo_page_run_ended(status);
            device.waitForAnyInput();
        }
    }
}
