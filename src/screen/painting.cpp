/*
 * Paints the fixed screen and the parts that change on it, all through the Console passed in.
 * drawTitleScreen clears everything, so it comes before the field, counter, status line and panel.
 * Those set their own colours and position, while panelLine goes on from where the cursor and
 * colours stand. Texts with words are converted to code page 437 once and kept in statics, which
 * lets statusText return a view.
 */
#include "screen/painting.h"

#include <array>
#include <string>

#include "console/cp437_text.h"

namespace zentilo {
namespace {

using namespace layout;

constexpr std::uint8_t kFrameChar = 177;  // ▒

// Padded to the status line's width, so that each text covers the one
// before it.
std::string statusLine(std::string_view utf8) {
    // Converted before padding, because a letter such as ä is two bytes in UTF-8 and would upset
    // the count. "Valikko" has 7 characters and gets 27 blanks; a text over 34 would be cut.
    std::string text = cp437Text(utf8);
    text.resize(kStatusWidth, ' ');
    return text;
}

struct StatusEntry {
    StatusCode code;
    std::string text;
};

// The codes with words of their own; any other code blanks the line.
const std::array<StatusEntry, 5>& statusEntries() {
    static const std::array<StatusEntry, 5> entries = {{
        {StatusCode::menu, statusLine("Valikko")},
        {StatusCode::loop, statusLine("Silmukka, paina jotain...")},
        {StatusCode::editor, statusLine("Editori")},
        {StatusCode::generating, statusLine("Generoin...")},
        {StatusCode::loading, statusLine("Lataan...")},
    }};
    return entries;
}

void writeFrameCell(Console& console, int column, int row) {
    console.moveCursor(column, row);
    console.writeChar(kFrameChar);
}

// Cell by cell round the outline, each corner written twice.
void drawFrame(Console& console) {
    console.setBackground(Colour::black);
    console.setTextColour(Colour::lightGrey);
    // Clockwise from the top left, each side starting on the corner where the last one ended: 57 +
    // 20 + 57 + 20 = 154 writes for 150 positions.
    for (int column = kFrameLeft; column <= kFrameRight; ++column) writeFrameCell(console, column, kFrameTop);
    for (int row = kFrameTop; row <= kFrameBottom; ++row) writeFrameCell(console, kFrameRight, row);
    for (int column = kFrameRight; column >= kFrameLeft; --column) writeFrameCell(console, column, kFrameBottom);
    for (int row = kFrameBottom; row >= kFrameTop; --row) writeFrameCell(console, kFrameLeft, row);
}

void blankFieldArea(Console& console) {
    // The colour of level 1 is also the background drawField uses, so this blank area looks the
    // same as a field of empty cells.
    console.setBackground(levelColour(1));
    console.setTextColour(levelColour(1));
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) {
            console.moveCursor(cellColumn(column), cellRow(row));
            console.writeChar(' ');
        }
    }
}

void drawLegend(Console& console) {
    console.setBackground(levelColour(1));
    console.moveCursor(kLegendColumn, kLegendRow);
    for (CellLevel level = 1; level <= 5; ++level) {
        // The sample for level 1 comes out blue on blue and cannot be seen, just like an empty
        // cell; the digits written below line up with the five samples.
        console.setTextColour(levelColour(level));
        console.writeChar('@');
    }
    console.setBackground(Colour::black);
    console.setTextColour(Colour::white);
    console.moveCursor(kLegendColumn, kLegendDigitsRow);
    console.writeText("12345");
}

}  // namespace

Colour levelColour(CellLevel level) {
    switch (level) {
        case 1: return Colour::blue;
        case 2: return Colour::darkGrey;
        case 3: return Colour::lightGrey;
        case 4: return Colour::white;
        case 5: return Colour::lightCyan;
        // Only a damaged field file brings other levels; they show in red so
        // that they stand out.
        default: return Colour::red;
    }
}

std::string_view statusText(StatusCode code) {
    // Serves StatusCode::blank and codes without an entry; full width, so it wipes the text before
    // it.
    static const std::string blank(kStatusWidth, ' ');
    for (const StatusEntry& entry : statusEntries()) {
        if (entry.code == code) return entry.text;
    }
    return blank;
}

void showStatus(Console& console, StatusCode code) {
    console.setBackground(Colour::black);
    console.setTextColour(Colour::yellow);
    console.moveCursor(kStatusColumn, kStatusRow);
    console.writeText(statusText(code));
}

void showGeneration(Console& console, std::int16_t generation) {
    console.setBackground(Colour::black);
    console.setTextColour(Colour::white);
    console.moveCursor(kCounterColumn, kCounterRow);
    // Each test that holds adds one leading zero: 42 passes the first two and shows as 0042, 0
    // passes all three and shows as 0000, and -5 gives 000-5.
    if (generation < 1000) console.writeChar('0');
    if (generation < 100) console.writeChar('0');
    if (generation < 10) console.writeChar('0');
    console.writeNumber(generation);
}

void drawTitleScreen(Console& console) {
    static const std::string title = cp437Text("-elämäsimulaattori ");
    static const std::string credit = cp437Text("(c) Zentilo-tekijät 2026 ");
    console.setBackground(Colour::black);
    console.setTextColour(Colour::yellow);
    console.clearScreen();
    // Written with no moveCursor, so the title line starts where clearScreen leaves the cursor.
    console.writeText("ZENTILO ");
    console.setTextColour(Colour::white);
    console.writeText(title);
    console.setTextColour(Colour::cyan);
    console.writeText(credit);
    drawFrame(console);
    blankFieldArea(console);
    drawLegend(console);
}

void drawField(Console& console, const Field& field) {
    // Must stay equal to levelColour(1): that is what makes the '@' of an empty cell vanish, so
    // that cells need no special case.
    console.setBackground(Colour::blue);
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) {
            console.moveCursor(cellColumn(column), cellRow(row));
            console.setTextColour(levelColour(field.at(column, row)));
            console.writeChar('@');
        }
    }
}

void clearSidePanel(Console& console) {
    static const std::string blanks(kPanelWidth, ' ');
    for (int row = kPanelFirstRow; row <= kPanelLastRow; ++row) {
        // The background is left black and the cursor on the last row, so a caller must move the
        // cursor before it writes to the panel.
        console.setBackground(Colour::black);
        console.moveCursor(kPanelColumn, row);
        console.writeText(blanks);
    }
}

// The caller places the first line and sets the colours. The row is read after the text is
// written: a line on row 3 leaves the cursor at column 60, row 4. The parameter hides the function
// cp437Text, so the text must come already converted.
void panelLine(Console& console, std::string_view cp437Text) {
    console.writeText(cp437Text);
    console.moveCursor(kPanelColumn, console.cursorRow() + 1);
}

}  // namespace zentilo
