#pragma once
// The fixed layout of the screen and the painting every screen shares: the
// title screen, the field's cells, the generation counter, the status line and
// the side panel.
#include <cstdint>
#include <string_view>

#include "console/colour.h"
#include "console/console.h"
#include "screen/layout.h"
#include "sim/world.h"

namespace zentilo {

enum class StatusCode : std::uint8_t {
    menu = 1,
    blank = 2,
    loop = 4,
    editor = 5,
    generating = 6,
    loading = 8,
};

Colour levelColour(CellLevel level);
// The 34-character status text of a code, in code page 437.
std::string_view statusText(StatusCode code);

void showStatus(Console& console, StatusCode code);
// Four digits at the counter's place; a negative value (from a save file)
// shows as three zeros and the number with its sign.
void showGeneration(Console& console, std::int16_t generation);
// The whole fixed screen: title line, frame, empty field area, legend.
void drawTitleScreen(Console& console);
// Every cell of the field, empty ones too.
void drawField(Console& console, const Field& field);
void clearSidePanel(Console& console);
// Writes the text (code page 437) and moves to column 60 of the next row.
void panelLine(Console& console, std::string_view cp437Text);

}  // namespace zentilo
