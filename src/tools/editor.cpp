#include "tools/editor.h"

#include <array>

#include "console/console.h"
#include "console/cp437_text.h"
#include "screen/menu.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

// The editor cursor is at once the cell's address and its screen position.
struct EditorCursor {
    std::uint8_t column = kFirstColumn;
    std::uint8_t row = kFirstRow;
};
EditorCursor gCursor;

constexpr std::array<const char*, 19> kPanel = {
    "EDITORI       ", "              ", "LIIKUTA       ", "KOHDISTINTA   ", "NUOLINÄPPÄI-  ",
    "MILLÄ         ", "              ", "PAINA 1-5 NIIN", "SOLU SYNTYY   ", "              ",
    "PAINA <ENTER> ", "NIIN SOLU     ", "KEHITTYY      ", "              ", "<SPACE>       ",
    "TYHJÄÄ KENTÄN ", "              ", "<ESC>         ", "POISTUU       ",
};

void moveToEditorCursor() { moveCursor(gCursor.column, gCursor.row); }

CellLevel& cellUnderCursor() { return liveField.at(gCursor.column, gCursor.row); }

void drawEditorPanel() {
    moveCursor(kPanelColumn, 3);
    setBackground(lightGrey);
    setTextColour(black);
    for (const char* line : kPanel) panelLine(cp437Text(line));
}

// Marks the cell with a white underscore and then shows its own "@" again,
// each for a moment unless a key arrives. A key is tested for only before a
// pass, so every pass ends with the cell's "@" and the cursor on it; the
// waits end the moment a key comes, so no key waits for the pass.
void idlePaint() {
    while (!keyWaiting()) {
        moveToEditorCursor();
        setTextColour(white);
        writeChar('_');
        moveToEditorCursor();
        waitForKeyMs(kIdleMarkMs);
        setTextColour(levelColour(cellUnderCursor()));
        writeChar('@');
        moveToEditorCursor();
        waitForKeyMs(kIdleMarkMs);
    }
}

// A move changes one coordinate, clamped to the field, and paints nothing.
void moveEditorCursor(int columnStep, int rowStep) {
    int column = gCursor.column + columnStep;
    int row = gCursor.row + rowStep;
    if (column < kFirstColumn) column = kFirstColumn;
    if (column > kLastColumn) column = kLastColumn;
    if (row < kFirstRow) row = kFirstRow;
    if (row > kLastRow) row = kLastRow;
    gCursor = {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
    moveToEditorCursor();
}

// True when the key asks to leave.
bool actOnEditorKey(std::uint8_t key) {
    switch (key) {
        case 13: cycleCellLevel(); break;
        case '1': case '2': case '3': case '4': case '5': setCellLevel(key - '0'); break;
        case 27: return true;
        case 72: moveEditorCursor(0, -1); break;
        case 80: moveEditorCursor(0, 1); break;
        case 75: moveEditorCursor(-1, 0); break;
        case 77: moveEditorCursor(1, 0); break;
        case 32: clearLiveField(); break;
        default: break;
    }
    return false;
}

}  // namespace

void runEditor() {
    showStatus(statusEditor);
    clearSidePanel();
    drawEditorPanel();
    drawField();
    setBackground(blue);
    gCursor = EditorCursor{};
    bool leave = false;
    while (!leave) {
        idlePaint();
        game.lastKey = readKeyCode();
        leave = actOnEditorKey(game.lastKey);
    }
    drawField();
    drawMenu();
    game.modified = 1;
}

void setCellLevel(CellLevel level) {
    cellUnderCursor() = level;
    setBackground(blue);
    setTextColour(levelColour(level));
    moveToEditorCursor();
    writeChar('@');
    moveToEditorCursor();
}

void cycleCellLevel() {
    CellLevel level = cellUnderCursor();
    if (level >= 1 && level <= 5) setCellLevel(level == 5 ? 1 : level + 1);
}

void clearLiveField() {
    liveField.fill(1);
    drawField();
}

}  // namespace zentilo
