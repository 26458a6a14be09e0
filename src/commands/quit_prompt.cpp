/*
 * Asks whether to end the program and, once that is confirmed, saves and says goodbye. One key
 * code decides in confirmQuit: a refusal only redraws the menu, while ESC goes on to the save and
 * the farewell. The farewell comes last, so it appears only when a needed save has returned.
 */
#include "commands/quit_prompt.h"

#include <string>

#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "savefiles/save_store.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

void showPrompt(Console& console) {
    // Converted once, on the first call; each row is 16 characters wide, like the question, so the
    // red block has an even edge.
    static const std::string rest[] = {
        std::string(16, ' '), cp437Text("<ESC> LOPETTAA  "), std::string(16, ' '),
        cp437Text("MUUT NÄPPÄIMET  "), cp437Text("PERUVAT         "),
    };
    clearSidePanel(console);
    console.moveCursor(layout::kPanelColumn, layout::kToolFirstRow);
    console.setBackground(Colour::red);
    console.setBlinkingTextColour(Colour::yellow);
    panelLine(console, "LOPETETAANKO ???");
    // Plain 14 in place of 14 + 16 = 30, so only the question blinks.
    console.setTextColour(Colour::yellow);
    for (const std::string& line : rest) panelLine(console, line);
}

void writeLine(Console& console, const char* utf8) {
    console.writeText(cp437Text(utf8));
    console.writeLineEnd();
}

// From the top left of the cleared screen; the cursor ends at (1, 11).
void writeFarewell(Console& console) {
    console.writeLineEnd();
    writeLine(console, "Tämä oli Zentilo, elämää simuloiva peli.");
    console.writeLineEnd();
    writeLine(console, "Ohjelman kirjoittivat Zentilon tekijät vuonna 2026.");
    // The white set in confirmQuit becomes light grey for the lines below.
    console.dimText();
    console.writeLineEnd();
    writeLine(console, "Kiitokset Zentilo -pelin kantaisän,");
    writeLine(console, "The Game Of Life -pelin kehittäjälle.");
    console.writeLineEnd();
    writeLine(console, "Lisäohjeita ja tietoja tästä pelistä");
    writeLine(console, "saat lukemalla ZENINFO.TXT -tiedoston.");
}

}  // namespace

bool confirmQuit(Game& game, Console& console, FileCalls& files, SaveStore& saves) {
    showPrompt(console);
    // An arrow's leading 0 already cancels; its scan code stays for the next read.
    if (console.readKeyCode() != key::esc) {
        drawMenu(console);
        return false;
    }
    console.setBackground(Colour::black);
    console.setTextColour(Colour::white);
    console.clearScreen();
    if (game.state.modified) {
        saves.save(game);
        // An end signal that came while the save ran to its end ends the
        // program now, with its own status, instead of the farewell.
        files.checkCancel();
    }
    writeFarewell(console);
    return true;
}

}  // namespace zentilo
