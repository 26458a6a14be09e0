#pragma once
// The fixed layout of the screen and the painting every screen shares: the
// title screen, the field's cells, the generation counter, the status line and
// the side panel.
#include <cstdint>
#include <string_view>

#include "sim/world.h"

namespace zentilo {

enum StatusCode : std::uint8_t {
    statusMenu = 1,
    statusBlank = 2,
    statusLoop = 4,
    statusEditor = 5,
    statusGenerating = 6,
    statusLoading = 8,
};

// PC text colours.
enum Colour : std::uint8_t {
    black = 0, blue = 1, cyan = 3, red = 4, brown = 6, lightGrey = 7, darkGrey = 8,
    lightGreen = 10, lightCyan = 11, yellow = 14, white = 15,
};
constexpr int kBlinking = 16;  // added to a text colour

std::uint8_t levelColour(CellLevel level);
// The 34-character status text of a code, in code page 437.
std::string_view statusText(std::uint8_t code);

void showStatus(std::uint8_t code);
void showGeneration();
void drawTitleScreen();
void drawFrame();
void blankFieldArea();
void drawLegend();
void drawField();
void clearSidePanel();
// Writes the text (code page 437) and moves to column 60 of the next row.
void panelLine(std::string_view cp437Text);

constexpr int kPanelColumn = 60;

}  // namespace zentilo
