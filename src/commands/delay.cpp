#include "commands/delay.h"

#include <array>
#include <cstdint>

#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

using layout::kPanelColumn;

constexpr std::array<const char*, 5> kHeader = {
    "VIIVE     ", "          ", "PERUSVIIVE", "SILMUKASSA", "          ",
};
constexpr std::array<const char*, 6> kHelp = {
    "            ", "MUUTA NUOLI-", "NÄPPÄIMILLÄ ", "            ", "<ESC>       ", "POISTUU...  ",
};

// The value, with blanks that wipe the digits of a longer earlier one, and
// the help below it.
void paintDelay(Console& console, std::uint8_t delay, int valueRow) {
    console.moveCursor(kPanelColumn, valueRow);
    console.writeNumber(delay);
    console.writeText("   ");
    console.moveCursor(kPanelColumn, valueRow + 1);
    for (const char* line : kHelp) panelLine(console, cp437Text(line));
}

// True when the key asks to leave; 8-bit wrap both ways.
bool actOnDelayKey(std::uint8_t& delay, std::uint8_t key) {
    if (key == key::esc) return true;
    if (key == key::up) ++delay;
    if (key == key::down) --delay;
    return false;
}

}  // namespace

void runDelay(Game& game, Console& console) {
    clearSidePanel(console);
    console.moveCursor(kPanelColumn, layout::kToolFirstRow);
    console.setBackground(Colour::black);
    console.setTextColour(Colour::lightGreen);
    for (const char* line : kHeader) panelLine(console, cp437Text(line));
    const int valueRow = console.cursorRow();
    bool leave = false;
    while (!leave) {
        paintDelay(console, game.settings.baseDelay, valueRow);
        leave = actOnDelayKey(game.settings.baseDelay, console.readKeyCode());
    }
    drawMenu(console);
}

}  // namespace zentilo
