#include "screen/painting.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/cp437_text.h"

namespace zentilo {
namespace {

constexpr std::uint8_t kFrameChar = 177;  // ▒

const std::array<std::string, 9>& statusTexts() {
    static const std::array<std::string, 9> texts = {
        std::string(34, ' '),
        cp437Text("Valikko                           "),
        std::string(34, ' '),
        std::string(34, ' '),
        cp437Text("Silmukka, paina jotain...         "),
        cp437Text("Editori                           "),
        cp437Text("Generoin...                       "),
        std::string(34, ' '),
        cp437Text("Lataan...                         "),
    };
    return texts;
}

void writeFrameCell(int column, int row) {
    moveCursor(column, row);
    writeChar(kFrameChar);
}

}  // namespace

std::uint8_t levelColour(CellLevel level) {
    switch (level) {
        case 1: return blue;
        case 2: return darkGrey;
        case 3: return lightGrey;
        case 4: return white;
        case 5: return lightCyan;
        // Only a damaged field file brings other levels; they show in red so
        // that they stand out.
        default: return red;
    }
}

std::string_view statusText(std::uint8_t code) {
    const auto& texts = statusTexts();
    return code < texts.size() ? std::string_view(texts[code]) : std::string_view(texts[0]);
}

void showStatus(std::uint8_t code) {
    setBackground(black);
    setTextColour(yellow);
    moveCursor(25, 24);
    writeText(statusText(code));
}

void showGeneration() {
    setBackground(black);
    setTextColour(white);
    moveCursor(12, 24);
    if (game.generation > 9999) game.generation = 0;
    if (game.generation < 1000) writeChar('0');
    if (game.generation < 100) writeChar('0');
    if (game.generation < 10) writeChar('0');
    writeNumber(game.generation);
}

void drawTitleScreen() {
    static const std::string title = cp437Text("-elämäsimulaattori ");
    static const std::string credit = cp437Text("(c) Zentilo-tekijät 2026 ");
    setBackground(black);
    setTextColour(yellow);
    clearScreen();
    writeText("ZENTILO ");
    setTextColour(white);
    writeText(title);
    setTextColour(cyan);
    writeText(credit);
    drawFrame();
    blankFieldArea();
    drawLegend();
}

void drawFrame() {
    setBackground(black);
    setTextColour(lightGrey);
    for (int column = 1; column <= 57; ++column) writeFrameCell(column, 3);
    for (int row = 3; row <= 22; ++row) writeFrameCell(57, row);
    for (int column = 57; column >= 1; --column) writeFrameCell(column, 22);
    for (int row = 22; row >= 3; --row) writeFrameCell(1, row);
}

void blankFieldArea() {
    setBackground(levelColour(1));
    setTextColour(levelColour(1));
    for (int column = kFirstColumn; column <= kLastColumn; ++column) {
        for (int row = kFirstRow; row <= kLastRow; ++row) {
            moveCursor(column, row);
            writeChar(' ');
        }
    }
}

void drawLegend() {
    setBackground(levelColour(1));
    moveCursor(1, 24);
    for (CellLevel level = 1; level <= 5; ++level) {
        setTextColour(levelColour(level));
        writeChar('@');
    }
    setBackground(black);
    setTextColour(white);
    moveCursor(1, 25);
    writeText("12345");
}

void drawField() {
    setBackground(blue);
    for (int column = kFirstColumn; column <= kLastColumn; ++column) {
        for (int row = kFirstRow; row <= kLastRow; ++row) {
            moveCursor(column, row);
            setTextColour(levelColour(liveField.at(column, row)));
            writeChar('@');
        }
    }
}

void clearSidePanel() {
    for (int row = 1; row <= 25; ++row) {
        setBackground(black);
        moveCursor(kPanelColumn, row);
        writeText("                   ");
    }
}

void panelLine(std::string_view cp437Text) {
    writeText(cp437Text);
    moveCursor(kPanelColumn, cursorRow() + 1);
}

}  // namespace zentilo
