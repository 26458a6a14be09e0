#include "tools/limits.h"

#include <array>

#include "console/console.h"
#include "console/cp437_text.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

// 1-4 name limit1 to limit4, 5 the exit entry.
constexpr std::int8_t kExitEntry = 5;
std::int8_t gSelector = kExitEntry;

// The scale of totals, rising upwards: the ticks on rows 7, 11, 15 and 19
// carry limit4 to limit1, the marks between them say whether a cell's level
// falls (-), stays (0) or rises (+) in that band.
constexpr std::array<const char*, 23> kPicture = {
    "ELÄMÄN RAJAT", " ",         "     --- 40/45", "    |", " -  |",    "    |",
    "     --- ",    "    |",     " 0  |",          "    |", "     ---", "    |",
    " +  |",        "    |",     "     ---",       "    |", " 0  |",    "    |",
    "     ---",     "    |",     " -  |",          "    |", "     --- 0",
};

struct LimitEntry {
    int selector;
    int row;
};
// Top to bottom, as they stand on the screen.
constexpr std::array<LimitEntry, 4> kLimitRows = {{{4, 7}, {3, 11}, {2, 15}, {1, 19}}};

std::uint8_t& limit(int selector) {
    switch (selector) {
        case 1: return settings.limit1;
        case 2: return settings.limit2;
        case 3: return settings.limit3;
        default: return settings.limit4;
    }
}

std::uint8_t entryColour(int selector) { return gSelector == selector ? yellow : lightGrey; }

void drawPicture() {
    setBackground(black);
    setTextColour(white);
    moveCursor(kPanelColumn, 1);
    for (const char* line : kPicture) panelLine(cp437Text(line));
}

// Raises the limit by one in 8 bits; at or over its bound it falls back.
void stepSelectedLimit() {
    std::uint8_t& value = limit(gSelector);
    ++value;
    if (value >= limitUpperBound(gSelector)) value = limitResetValue(gSelector);
}

// True when the key asks to leave.
bool actOnLimitsKey(std::uint8_t key) {
    switch (key) {
        case 80: gSelector = gSelector == 1 ? kExitEntry : gSelector - 1; break;
        case 72: gSelector = gSelector == kExitEntry ? 1 : gSelector + 1; break;
        case 27: return true;
        case 13:
            if (gSelector == kExitEntry) return true;
            stepSelectedLimit();
            break;
        default: break;
    }
    return false;
}

}  // namespace

void runLimits() {
    gSelector = kExitEntry;
    bool leave = false;
    clearSidePanel();
    drawPicture();
    while (!leave) {
        paintLimitValues();
        waitKey();
        leave = actOnLimitsKey(game.lastKey);
    }
    drawMenu();
    game.modified = 1;
}

void paintLimitValues() {
    for (const LimitEntry& entry : kLimitRows) {
        moveCursor(69, entry.row);
        setTextColour(entryColour(entry.selector));
        writeNumber(limit(entry.selector));
        writeText("   ");
    }
    setTextColour(entryColour(kExitEntry));
    moveCursor(69, 25);
    writeText("POIS");
}

std::uint8_t limitUpperBound(int selector) {
    return selector == 4 ? std::uint8_t{45} : limit(selector + 1);
}

std::uint8_t limitResetValue(int selector) {
    return selector == 1 ? std::uint8_t{1} : static_cast<std::uint8_t>(limit(selector - 1) + 1);
}

}  // namespace zentilo
