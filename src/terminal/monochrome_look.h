#pragma once
// How a cell of the colour screen shows on a terminal without colours: in
// normal or reverse video, with the field's levels told apart by their glyphs
// instead of their colours.
#include "console/screen_model.h"

namespace zentilo {

// The cell as a monochrome terminal shows it, in the renderer's terms: text 7
// on background 0 for normal video, text 0 on background 7 for reverse.
// Reverse stands for a highlight: a background other than black and blue (the
// menu's brown bar, the quit prompt's red, the editor's grey panel) and
// yellow text on black (the limits screen's chosen entry, the title, the
// status line). A "@" on blue is a cell of the field or the legend, shown by
// its level's colour as ' ', '.', ':', 'o' or '@' for levels 1 to 5; any
// other glyph in its own background colour is a blank.
Cell monochromeLook(const Cell& cell);

}  // namespace zentilo
