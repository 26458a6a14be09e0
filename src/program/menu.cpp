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

// The quit prompt, from Esc or from its item. A cancel brings the menu back
// with the same item highlighted.
bool askToQuit(Game& game, const MenuState& menu, Console& console, ProgramFiles files) {
    if (confirmQuit(game, console, files.calls, files.saves)) return true;
    drawMenuItem(console, menu.choice, true);
    return false;
}

// A command gets what it works on; only the ones that read or write files
// get the file calls or the save set, only the quit prompt says whether the
// program ends.
using Command = bool (*)(Game&, const MenuState&, Console&, ProgramFiles);
template <void (*command)(Game&, Console&)>
bool withoutFiles(Game& game, const MenuState&, Console& console, ProgramFiles) {
    command(game, console);
    return false;
}
template <void (*command)(Game&, Console&, FileCalls&)>
bool withFiles(Game& game, const MenuState&, Console& console, ProgramFiles files) {
    command(game, console, files.calls);
    return false;
}
template <void (*command)(Game&, Console&, SaveStore&)>
bool withSaves(Game& game, const MenuState&, Console& console, ProgramFiles files) {
    command(game, console, files.saves);
    return false;
}

// Item 1: one step, outside the loop, on a blank status line.
void stepOnce(Game& game, Console& console) { nextGeneration(game, console, StatusCode::blank); }

// In the order of the menu's items.
constexpr std::array<Command, kMenuItems> kCommands = {
    withoutFiles<stepOnce>,          withoutFiles<runLoop>,     withoutFiles<runLimits>,
    withoutFiles<runDelay>,          withoutFiles<runOptions>,  withoutFiles<runEditor>,
    withoutFiles<generateField>,     withoutFiles<restoreStartField>,
    withSaves<loadGame>,             withFiles<runHelp>,        askToQuit,
};

}  // namespace

bool handleMenuKey(Game& game, MenuState& menu, Console& console, ProgramFiles files, std::uint8_t key) {
    int& choice = menu.choice;
    bool quit = false;
    if (key == key::enter) quit = runMenuChoice(game, menu, console, files);
    if (key == key::esc) quit = askToQuit(game, menu, console, files);
    if (key == key::up) {
        drawMenuItem(console, choice, false);
        choice = choice == 1 ? kMenuItems : choice - 1;
    }
    if (key == key::down) {
        drawMenuItem(console, choice, false);
        choice = choice == kMenuItems ? 1 : choice + 1;
    }
    return quit;
}

bool runMenuChoice(Game& game, MenuState& menu, Console& console, ProgramFiles files) {
    const int choice = menu.choice;
    if (choice < 1 || choice > kMenuItems) return false;
    return kCommands[choice - 1](game, menu, console, files);
}

}  // namespace zentilo
