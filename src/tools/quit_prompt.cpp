/*
 * Asks for confirmation in the side panel, then either ends the game, saving it first if it was
 * modified, or brings the menu back. confirmQuit returns nothing, so its caller learns the answer
 * from game.quitRequested.
 */
#include "tools/quit_prompt.h"

#include <string>

#include "console/console.h"
#include "console/cp437_text.h"
#include "savefiles/save_files.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

constexpr std::uint8_t kEsc = 27;

// Each line is 16 characters wide, blanks included, so that the red background forms an even
// block. Only the first line blinks: the colour is set again without kBlinking before the rest.
void showPrompt() {
    static const std::string rest[] = {
        std::string(16, ' '), cp437Text("<ESC> LOPETTAA  "), std::string(16, ' '),
        cp437Text("MUUT NÄPPÄIMET  "), cp437Text("PERUVAT         "),
    };
    clearSidePanel();
    moveCursor(kPanelColumn, 3);
    setBackground(red);
    setTextColour(yellow + kBlinking);
    panelLine("LOPETETAANKO ???");
    setTextColour(yellow);
    for (const std::string& line : rest) panelLine(line);
}

void writeLine(const char* utf8) {
    writeText(cp437Text(utf8));
    writeLineEnd();
}

// From the top left of the cleared screen; the cursor ends at (1, 11).
void writeFarewell() {
    writeLineEnd();
    writeLine("Tämä oli Zentilo, elämää simuloiva peli.");
    writeLineEnd();
    writeLine("Ohjelman kirjoittivat Zentilon tekijät vuonna 2026.");
    dimText();
    writeLineEnd();
    writeLine("Kiitokset Zentilo -pelin kantaisän,");
    writeLine("The Game Of Life -pelin kehittäjälle.");
    writeLineEnd();
    writeLine("Lisäohjeita ja tietoja tästä pelistä");
    writeLine("saat lukemalla ZENINFO.TXT -tiedoston.");
}

}  // namespace

void confirmQuit() {
    showPrompt();
    waitKey();
    if (game.lastKey == kEsc) {
        game.quitRequested = 1;
        setBackground(black);
        setTextColour(white);
        clearScreen();
        if (game.modified == 1) saveGame();
        writeFarewell();
        return;
    }
    drawMenu();
    drawMenuItem(game.menuChoice, 1);
}

}  // namespace zentilo
