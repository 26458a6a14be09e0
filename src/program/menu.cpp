#include "program/menu.h"

#include <array>

#include "commands/delay.h"
#include "commands/editor.h"
#include "commands/generator.h"
#include "commands/help_viewer.h"
#include "commands/limits.h"
#include "commands/load.h"
#include "commands/loop.h"
#include "commands/options.h"
#include "commands/quit_prompt.h"
#include "commands/restore.h"
#include "commands/step.h"
#include "console/key_codes.h"
#include "screen/menu_painting.h"

namespace zentilo {
namespace {

// A command gets what it works on; only the ones that read or write files
// get the file calls.
using Command = void (*)(Game&, Console&, FileCalls&);
template <void (*command)(Game&, Console&)>
void withoutFiles(Game& game, Console& console, FileCalls&) {
    command(game, console);
}

// In the order of the menu's items.
constexpr std::array<Command, kMenuItems> kCommands = {
    withoutFiles<nextGeneration>,    withoutFiles<runLoop>,     withoutFiles<runLimits>,
    withoutFiles<runDelay>,          withoutFiles<runOptions>,  withoutFiles<runEditor>,
    withoutFiles<generateField>,     withoutFiles<restoreStartField>,
    loadGame,                        runHelp,                   confirmQuit,
};

}  // namespace

void handleMenuKey(Game& game, Console& console, FileCalls& files, std::uint8_t key) {
    std::uint8_t& choice = game.state.menuChoice;
    if (key == key::enter) runMenuChoice(game, console, files);
    if (key == key::esc) confirmQuit(game, console, files);
    if (key == key::up) {
        drawMenuItem(console, choice, false);
        choice = choice == 1 ? kMenuItems : choice - 1;
    }
    if (key == key::down) {
        drawMenuItem(console, choice, false);
        choice = choice == kMenuItems ? 1 : choice + 1;
    }
}

void runMenuChoice(Game& game, Console& console, FileCalls& files) {
    const int choice = game.state.menuChoice;
    if (choice >= 1 && choice <= kMenuItems) kCommands[choice - 1](game, console, files);
}

}  // namespace zentilo
