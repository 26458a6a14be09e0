/*
 * Paints the menu and turns key codes into commands through one table, kItems, that holds both the
 * text and the function of each item. game.menuChoice counts from 1 while the table counts from 0,
 * so each lookup subtracts 1.
 */
#include "screen/menu.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/cp437_text.h"
#include "savefiles/save_files.h"
#include "screen/painting.h"
#include "sim/generation.h"
#include "sim/random_field.h"
#include "sim/world.h"
#include "tools/delay.h"
#include "tools/editor.h"
#include "tools/help_viewer.h"
#include "tools/limits.h"
#include "tools/options.h"
#include "tools/quit_prompt.h"

namespace zentilo {
namespace {

struct MenuItem {
    const char* text;
    void (*command)();
};

// An entry's place is its item number. With fewer entries than kMenuItems the rest would hold null
// pointers.
const std::array<MenuItem, kMenuItems> kItems = {{
    {" Uusi sukupolvi ", nextGeneration},
    {" Silmukka       ", runLoop},
    {" Rajat          ", runLimits},
    {" Viive          ", runDelay},
    {" Valinnat       ", runOptions},
    {" Editori        ", runEditor},
    {" Generaattori   ", generateField},
    {" Palauta        ", restoreStartField},
    {" Lataa          ", loadGame},
    {" Apua!!!        ", runHelp},
    {" Lopetus        ", confirmQuit},
}};

}  // namespace

// readKeyCode itself waits until a key is there, without spinning on
// keyWaiting.
void waitKey() { game.lastKey = readKeyCode(); }

std::string_view menuItemText(int item) {
    // Converted once, on the first call; the strings are static, so the views handed out stay
    // valid between calls.
    static const auto texts = [] {
        std::array<std::string, kMenuItems> converted;
        for (int i = 0; i < kMenuItems; ++i) converted[i] = cp437Text(kItems[i].text);
        return converted;
    }();
    return texts[item - 1];
}

void drawMenuItem(int item, int highlighted) {
    setBackground(highlighted == 0 ? blue : brown);
    setTextColour(white);
    moveCursor(kPanelColumn, 2 * item + 1);
    writeText(menuItemText(item));
}

void drawMenu() {
    clearSidePanel();
    for (int item = 1; item <= kMenuItems; ++item) drawMenuItem(item, 0);
}

// An arrow comes as two codes, 0 and then 72 or 80, so its 0 does nothing here and the next pass
// moves the choice. Only the item being left is repainted, plain; runMainLoopPass highlights the
// new one. Up from item 1 goes to 11, down from 11 to 1.
void handleMenuKey(std::uint8_t key) {
    if (key == 13) runMenuChoice();
    if (key == 27) confirmQuit();
    if (key == 72) {
        drawMenuItem(game.menuChoice, 0);
        game.menuChoice = game.menuChoice == 1 ? kMenuItems : game.menuChoice - 1;
    }
    if (key == 80) {
        drawMenuItem(game.menuChoice, 0);
        game.menuChoice = game.menuChoice == kMenuItems ? 1 : game.menuChoice + 1;
    }
}

void runMenuChoice() {
    // A choice outside 1 to 11 runs nothing, which keeps the index inside the table.
    if (game.menuChoice >= 1 && game.menuChoice <= kMenuItems) kItems[game.menuChoice - 1].command();
}

void restoreStartField() {
    showStatus(statusBlank);
    game.generation = 0;
    showGeneration();
    liveField = startField;
    drawField();
}

}  // namespace zentilo
