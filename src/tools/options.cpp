/*
 * Asks three yes/no questions in the side panel, one below the other, and writes each answer
 * straight into settings before the next question is painted, then draws the menu again.
 */
#include "tools/options.h"

#include <initializer_list>

#include "console/console.h"
#include "console/cp437_text.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

void panelLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) panelLine(cp437Text(line));
}

// The value as it stands before the answer; it is not repainted afterwards.
void showFlagAndAsk(std::uint8_t& flag) {
    // A flag other than 1 is shown as no.
    panelLine(cp437Text(flag == 1 ? " [KYLLÄ]" : " [EI]"));
    askYesNo(flag);
}

}  // namespace

void runOptions() {
    clearSidePanel();
    moveCursor(kPanelColumn, 3);
    setBackground(black);
    setTextColour(yellow);
    panelLines({"REUNOJEN   ", "YHDISTYS   ", "           ", "VASEN/OIK. ", "REUNA? (K/E)", " "});
    showFlagAndAsk(settings.joinLeftRight);
    panelLines({" ", "YLÄ/ALA", "REUNA? (K/E)", " "});
    showFlagAndAsk(settings.joinTopBottom);
    panelLines({" ", "SOLU ITSE HUOMI-", "OON? (K/E)      ", " "});
    showFlagAndAsk(settings.countSelf);
    drawMenu();
}

// A key other than K or E, in either case, leaves the flag as it was, so a question can be passed
// with the old value kept.
void askYesNo(std::uint8_t& flag) {
    waitKey();
    if (game.lastKey == 'K' || game.lastKey == 'k') flag = 1;
    if (game.lastKey == 'E' || game.lastKey == 'e') flag = 0;
}

}  // namespace zentilo
