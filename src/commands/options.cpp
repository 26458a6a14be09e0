#include "commands/options.h"

#include <cstdint>
#include <initializer_list>

#include "console/cp437_text.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

// Any key answers, an arrow's 0 and its scan code each one question: the
// Left arrow's 75 is a 'K'. Paints nothing.
void askYesNo(Console& console, std::uint8_t& flag) {
    const std::uint8_t key = console.readKeyCode();
    if (key == 'K' || key == 'k') flag = 1;
    if (key == 'E' || key == 'e') flag = 0;
}

void panelLines(Console& console, std::initializer_list<const char*> lines) {
    for (const char* line : lines) panelLine(console, cp437Text(line));
}

// The value as it stands before the answer; it is not repainted afterwards.
void showFlagAndAsk(Console& console, std::uint8_t& flag) {
    panelLine(console, cp437Text(flag == 1 ? " [KYLLÄ]" : " [EI]"));
    askYesNo(console, flag);
}

}  // namespace

void runOptions(Game& game, Console& console) {
    clearSidePanel(console);
    console.moveCursor(layout::kPanelColumn, layout::kToolFirstRow);
    console.setBackground(Colour::black);
    console.setTextColour(Colour::yellow);
    panelLines(console, {"REUNOJEN   ", "YHDISTYS   ", "           ", "VASEN/OIK. ", "REUNA? (K/E)", " "});
    showFlagAndAsk(console, game.settings.joinLeftRight);
    panelLines(console, {" ", "YLÄ/ALA", "REUNA? (K/E)", " "});
    showFlagAndAsk(console, game.settings.joinTopBottom);
    panelLines(console, {" ", "SOLU ITSE HUOMI-", "OON? (K/E)      ", " "});
    showFlagAndAsk(console, game.settings.countSelf);
    drawMenu(console);
}

}  // namespace zentilo
