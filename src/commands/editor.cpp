#include "commands/editor.h"

#include <array>
#include <cstdint>

#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

constexpr std::array<const char*, 19> kPanel = {
    "EDITORI       ", "              ", "LIIKUTA       ", "KOHDISTINTA   ", "NUOLINÄPPÄI-  ",
    "MILLÄ         ", "              ", "PAINA 1-5 NIIN", "SOLU SYNTYY   ", "              ",
    "PAINA <ENTER> ", "NIIN SOLU     ", "KEHITTYY      ", "              ", "<SPACE>       ",
    "TYHJÄÄ KENTÄN ", "              ", "<ESC>         ", "POISTUU       ",
};

// The editor while it runs. Its cursor is the address of a field cell; it
// lives only as long as the screen.
class FieldEditor {
public:
    FieldEditor(Game& game, Console& console) : game_(game), console_(console) {}

    void run() {
        showStatus(console_, StatusCode::editor);
        clearSidePanel(console_);
        drawPanel();
        drawField(console_, game_.liveField);
        console_.setBackground(Colour::blue);
        bool leave = false;
        while (!leave) {
            idlePaint();
            leave = actOnKey(console_.readKeyCode());
        }
        drawField(console_, game_.liveField);
        drawMenu(console_);
        game_.state.modified = true;
    }

private:
    void moveToCursor() { console_.moveCursor(layout::cellColumn(column_), layout::cellRow(row_)); }
    CellLevel& cellUnderCursor() { return game_.liveField.at(column_, row_); }

    void drawPanel() {
        console_.moveCursor(layout::kPanelColumn, layout::kToolFirstRow);
        console_.setBackground(Colour::lightGrey);
        console_.setTextColour(Colour::black);
        for (const char* line : kPanel) panelLine(console_, cp437Text(line));
    }

    // Marks the cell with a white underscore and then shows its own "@"
    // again, each for a moment unless a key arrives. A key is tested for only
    // before a pass, so every pass ends with the cell's "@" and the cursor on
    // it; the waits end the moment a key comes, so no key waits for the pass.
    void idlePaint() {
        while (!console_.keyWaiting()) {
            moveToCursor();
            console_.setTextColour(Colour::white);
            console_.writeChar('_');
            moveToCursor();
            console_.waitForKeyMs(kIdleMarkMs);
            console_.setTextColour(levelColour(cellUnderCursor()));
            console_.writeChar('@');
            moveToCursor();
            console_.waitForKeyMs(kIdleMarkMs);
        }
    }

    // A move changes one coordinate, clamped to the field, and paints nothing.
    void moveCursor(int columnStep, int rowStep) {
        int column = column_ + columnStep;
        int row = row_ + rowStep;
        if (column < 0) column = 0;
        if (column >= kFieldColumns) column = kFieldColumns - 1;
        if (row < 0) row = 0;
        if (row >= kFieldRows) row = kFieldRows - 1;
        column_ = static_cast<std::uint8_t>(column);
        row_ = static_cast<std::uint8_t>(row);
        moveToCursor();
    }

    // Stores the level in the cell under the cursor and paints that cell.
    void setCellLevel(CellLevel level) {
        cellUnderCursor() = level;
        console_.setBackground(Colour::blue);
        console_.setTextColour(levelColour(level));
        moveToCursor();
        console_.writeChar('@');
        moveToCursor();
    }

    // 1, 2, 3, 4, 5, 1; a level outside 1-5 is left alone.
    void cycleCellLevel() {
        CellLevel level = cellUnderCursor();
        if (level >= 1 && level <= 5) setCellLevel(level == 5 ? 1 : level + 1);
    }

    // The cursor keeps its place; the next idle paint moves back onto it.
    void clearLiveField() {
        game_.liveField.fill(1);
        drawField(console_, game_.liveField);
    }

    // True when the key asks to leave.
    bool actOnKey(std::uint8_t key) {
        switch (key) {
            case key::enter: cycleCellLevel(); break;
            case '1': case '2': case '3': case '4': case '5': setCellLevel(key - '0'); break;
            case key::esc: return true;
            case key::up: moveCursor(0, -1); break;
            case key::down: moveCursor(0, 1); break;
            case key::left: moveCursor(-1, 0); break;
            case key::right: moveCursor(1, 0); break;
            case key::space: clearLiveField(); break;
            default: break;
        }
        return false;
    }

    Game& game_;
    Console& console_;
    std::uint8_t column_ = 0;
    std::uint8_t row_ = 0;
};

}  // namespace

void runEditor(Game& game, Console& console) { FieldEditor(game, console).run(); }

}  // namespace zentilo
