#include "tools/delay.h"

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/cp437_text.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

constexpr std::array<const char*, 5> kHeader = {
    "VIIVE     ", "          ", "PERUSVIIVE", "SILMUKASSA", "          ",
};
constexpr std::array<const char*, 6> kHelp = {
    "            ", "MUUTA NUOLI-", "NÄPPÄIMILLÄ ", "            ", "<ESC>       ", "POISTUU...  ",
};

// The value, with blanks that wipe the digits of a longer earlier one, and
// the help below it.
void paintDelay(int valueRow) {
    moveCursor(kPanelColumn, valueRow);
    writeNumber(settings.baseDelay);
    writeText("   ");
    moveCursor(kPanelColumn, valueRow + 1);
    for (const char* line : kHelp) panelLine(cp437Text(line));
}

// True when the key asks to leave; 8-bit wrap both ways.
bool actOnDelayKey(std::uint8_t key) {
    if (key == 27) return true;
    if (key == 72) ++settings.baseDelay;
    if (key == 80) --settings.baseDelay;
    return false;
}

}  // namespace

void runDelay() {
    clearSidePanel();
    moveCursor(kPanelColumn, 3);
    setBackground(black);
    setTextColour(lightGreen);
    for (const char* line : kHeader) panelLine(cp437Text(line));
    const int valueRow = cursorRow();
    bool leave = false;
    while (!leave) {
        paintDelay(valueRow);
        waitKey();
        leave = actOnDelayKey(game.lastKey);
    }
    drawMenu();
}

}  // namespace zentilo
