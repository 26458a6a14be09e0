#pragma once
// Brings an ECMA-48 terminal from what it shows to what the screen model
// holds, in as few bytes as it can: only the cells that look different are
// sent, each gap between them is crossed by the shorter of a cursor move and
// rewriting the cells in it, only the colour components that change are set,
// runs of blanks are erased, runs of one glyph repeated, and when the model
// scrolled the terminal scrolls too. It uses what the terminal's profile says
// the terminal has: cursor moves (CUP always; CHA/VPA and CUU/CUD/CUF/CUB
// where it has them), SGR colours in the profile's colour mode and blink,
// erase in display and line (only where the erase leaves the right
// background: onto a colour where erases take it, bce), erase characters
// (ech), repeat (rep), line feed, carriage return, a scroll region, and the
// glyphs in the profile's character set and line-drawing set.
#include <string>

#include "console/screen_model.h"
#include "terminal/painter.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"

namespace zentilo {

class TerminalRenderer {
public:
    // For a terminal of the profile and the window's size. A window smaller
    // than 80 x 25 shows the screen's top left: the cells outside it are never
    // sent, nothing is written past its edges and it is never scrolled. On a
    // terminal taller than 25 rows a scroll is done inside a scroll region of
    // rows 1 to 25, so the rows below stay. Without arguments: an
    // xterm-compatible terminal of 16 colours in UTF-8, without REP, of
    // 80 x 25.
    TerminalRenderer() : TerminalRenderer(TerminalProfile{}, TerminalSize{}) {}
    TerminalRenderer(const TerminalProfile& profile, TerminalSize size);

    // Appends the bytes that update the terminal to out and forgets the
    // model's effects. Cells count as equal when they look the same: a blank
    // shows nothing of its text colour, nor does a glyph in its own
    // background colour (an empty field cell, blue on blue), so such cells
    // are sent as blanks on their background in whatever text colour is in
    // force, and any two of them on the same background are equal. After a
    // stop or a resize, when nothing it knew of the terminal holds, the
    // program makes a new renderer, whose first render repaints everything.
    void render(ScreenModel& model, std::string& out);

private:
    TerminalPicture picture_;
    bool valid_ = false;
    bool wholeTerminal_ = false;  // at least 80 x 25: the screen fits and may scroll
    PainterOptions options_;
    OutputStyle style_;
    PaintScratch scratch_;
};

}  // namespace zentilo
