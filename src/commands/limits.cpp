#include "commands/limits.h"

#include <array>

#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

// The scale of totals, rising upwards: the ticks on rows 7, 11, 15 and 19
// carry limit4 to limit1, the marks between them say whether a cell's level
// falls (-), stays (0) or rises (+) in that band.
constexpr std::array<const char*, 23> kPicture = {
    "ELÄMÄN RAJAT", " ",         "     --- 40/45", "    |", " -  |",    "    |",
    "     --- ",    "    |",     " 0  |",          "    |", "     ---", "    |",
    " +  |",        "    |",     "     ---",       "    |", " 0  |",    "    |",
    "     ---",     "    |",     " -  |",          "    |", "     --- 0",
};

// The picture starts on the panel's first row; its ticks stand on every
// fourth line from its seventh, limit4 at the top down to limit1.
constexpr int kFirstTickRow = layout::kPanelFirstRow + 6;  // row 7
constexpr int kTickSpacing = 4;
constexpr int tickRow(int selector) { return kFirstTickRow + (4 - selector) * kTickSpacing; }
static_assert(tickRow(4) == 7 && tickRow(1) == 19);

// The values stand after the ticks' "--- ", in line with the scale's "40/45"
// and "0"; "POIS" at the foot of the panel.
constexpr int kValueColumn = layout::kPanelColumn + 9;  // column 69
constexpr int kExitRow = layout::kPanelLastRow;

// No limit reaches 45, the largest neighbour total: nine cells of level 5
// with the cell's own level counted.
constexpr std::uint8_t kLimitCeiling = 9 * 5;

// The limit a selector names, in settings that may or may not be changed.
template <typename AnySettings>
auto& limit(AnySettings& settings, int selector) {
    switch (selector) {
        case 1: return settings.limit1;
        case 2: return settings.limit2;
        case 3: return settings.limit3;
        default: return settings.limit4;
    }
}

Colour entryColour(int selector, int selected) { return selected == selector ? Colour::yellow : Colour::lightGrey; }

void drawPicture(Console& console) {
    console.setBackground(Colour::black);
    console.setTextColour(Colour::white);
    console.moveCursor(layout::kPanelColumn, layout::kPanelFirstRow);
    for (const char* line : kPicture) panelLine(console, cp437Text(line));
}

// Raises the limit by one in 8 bits; at or over its bound it falls back.
void stepSelectedLimit(Settings& settings, int selector) {
    std::uint8_t& value = limit(settings, selector);
    ++value;
    if (value >= limitUpperBound(settings, selector)) value = limitResetValue(settings, selector);
}

// True when the key asks to leave. Down moves the highlight down the screen,
// from limit4 towards "POIS", so it counts the selector down.
bool actOnLimitsKey(Settings& settings, std::int8_t& selector, std::uint8_t key) {
    switch (key) {
        case key::down: selector = selector == 1 ? kExitEntry : selector - 1; break;
        case key::up: selector = selector == kExitEntry ? 1 : selector + 1; break;
        case key::esc: return true;
        case key::enter:
            if (selector == kExitEntry) return true;
            stepSelectedLimit(settings, selector);
            break;
        default: break;
    }
    return false;
}

}  // namespace

void runLimits(Game& game, Console& console) {
    std::int8_t selector = kExitEntry;
    bool leave = false;
    clearSidePanel(console);
    drawPicture(console);
    while (!leave) {
        paintLimitValues(console, game.settings, selector);
        leave = actOnLimitsKey(game.settings, selector, console.readKeyCode());
    }
    drawMenu(console);
    game.state.modified = true;
}

void paintLimitValues(Console& console, const Settings& settings, int selector) {
    for (int entry = 4; entry >= 1; --entry) {  // top to bottom, as they stand on the screen
        console.moveCursor(kValueColumn, tickRow(entry));
        console.setTextColour(entryColour(entry, selector));
        console.writeNumber(limit(settings, entry));
        console.writeText("   ");
    }
    console.setTextColour(entryColour(kExitEntry, selector));
    console.moveCursor(kValueColumn, kExitRow);
    console.writeText("POIS");
}

std::uint8_t limitUpperBound(const Settings& settings, int selector) {
    return selector == 4 ? kLimitCeiling : limit(settings, selector + 1);
}

std::uint8_t limitResetValue(const Settings& settings, int selector) {
    return selector == 1 ? std::uint8_t{1} : static_cast<std::uint8_t>(limit(settings, selector - 1) + 1);
}

}  // namespace zentilo
