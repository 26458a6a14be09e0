#pragma once
// The yardstick the renderer's bytes are measured against: for one frame,
// the shortest stream of a well-defined kind that takes a terminal from
// showing one screen to showing the next, with the cursor where the screen
// has it.
//
// The kind: the changed cells are painted one colour at a time, each colour
// in one sweep over the whole screen in reading order, the colours in the
// best of all their orders. Inside a sweep a dynamic programme over the
// cells finds the cheapest way through: each gap crossed by the shortest
// cursor move (CUP, CUU/CUD/CUF/CUB, CHA/VPA, CR, LF, BS, and their pairs) or
// by rewriting the cells in it that take the sweep's colours; a run of one
// glyph written once and repeated (REP); a run of blanks erased (ECH, or EL
// to the row's end) where erases take the background. A cell that shows no
// text colour (a blank, a glyph on its own colour) may be written in any
// text colour on its background and is painted by the first sweep on that
// background. The colour changes are the SGR that names only what changes,
// in the terminal's colour mode. It is a bound of its kind, not of every
// stream: a stream that mixed colours on a row could sometimes be shorter.
#include <string>

#include "console/screen_model.h"
#include "terminal/painter.h"

namespace zentilo::bench {

// What the yardstick knows of the terminal between frames.
struct StreamState {
    int column = 0;  // 0: not known
    int row = 0;
    bool penKnown = false;
    Cell pen{};
};

// Appends the shortest stream of the kind above that brings a terminal
// showing `shown` (with the cursor and colours of `state`) to `wanted`, and
// leaves `state` as the stream leaves the terminal. The terminal's moves,
// erases, repeat, colour mode and glyphs are the style's.
void appendOptimalStream(const ScreenModel& shown, const ScreenModel& wanted, const OutputStyle& style,
                         StreamState& state, std::string& out);

}  // namespace zentilo::bench
