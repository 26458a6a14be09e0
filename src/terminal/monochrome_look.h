#pragma once
// How the colour screen shows on a terminal without colours: in normal or
// reverse video, with the field's levels told apart by their glyphs instead
// of their colours.
#include "console/screen_model.h"

namespace zentilo {

// The cell as a monochrome terminal shows it, in the renderer's terms: text 7
// on background 0 for normal video, text 0 on background 7 for reverse. A
// highlighted cell is reversed unless it is blank: reverse video marks the
// highlighted texts themselves, never the space around them. A "@" on blue
// is a cell of the field or the legend, shown by its level's colour as ' ',
// '.', ':', 'o' or '@' for levels 1 to 5; any other glyph in its own
// background colour is a blank.
Cell monochromeLook(const Cell& cell, bool highlighted);

// Every cell of the screen as monochromeLook gives it, into looks (80 x 25,
// row by row). The highlights are the cells on a background other than black
// and blue (the menu's brown bar, the quit prompt's red, the editor's grey
// panel) and the yellow texts on black that stand out: the title on row 1,
// the status line, and in the side panel the limits screen's chosen entry
// (the panel then also holds light grey text, its other entries). Yellow
// texts elsewhere (the options screen, the help pages) are plain text.
void monochromeScreen(const ScreenModel& model, Cell* looks);

}  // namespace zentilo
