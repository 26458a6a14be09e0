#pragma once
// Brings an ECMA-48 terminal from what it shows to what the screen model
// holds, in as few bytes as it can: only the cells that look different are
// sent, each gap between them is crossed by the shorter of a cursor move and
// rewriting the cells in it, only the colour components that change are set,
// runs of blanks are erased, runs of one glyph repeated, and when the model
// scrolled the terminal scrolls too. It uses what the terminal's profile says
// the terminal has: cursor moves (CUP always; CHA/VPA and CUU/CUD/CUF/CUB
// where it has them), SGR colours in the profile's colour mode and blink,
// erase in display and line (onto a coloured background only where erases
// take it, bce), erase characters (ech), repeat (rep), line feed, carriage
// return, a scroll region, and the glyphs in the profile's character set and
// line-drawing set. Without a profile: an xterm-compatible terminal of 16
// colours in UTF-8, without REP.
#include <array>
#include <string>

#include "console/screen_model.h"
#include "terminal/cursor_move.h"
#include "terminal/pen_change.h"
#include "terminal/terminal_profile.h"

namespace zentilo {

// What the renderer knows of the terminal: what each of the 80 x 25 cells
// shows, where the cursor stands and the colours in force.
struct TerminalPicture {
    std::array<Cell, kScreenColumns * kScreenRows> cells{};
    // 0 when not known: after a glyph in the last column the terminal waits
    // to wrap, and where it then stands differs between terminals.
    int column = 0;
    int row = 0;
    bool penKnown = false;
    Cell pen{};  // the colours and blink in force; its ch means nothing
    bool lineDrawing = false;  // the line-drawing set is in use
};

// What the renderer writes with, made from a terminal's profile.
struct OutputStyle {
    PenStyle pen;
    MoveSet moves;
    bool eraseCharacters = true;
    bool backgroundErase = true;
    bool repeat = false;
    GlyphSet glyphs = utf8Glyphs();
    bool hasLineDrawing = false;  // some glyph goes out in the line-drawing set
    std::string enableLineDrawing, lineDrawingOn, lineDrawingOff;
};

class TerminalRenderer {
public:
    // The size of the terminal drawn on. Until it is given, and whenever it is
    // smaller than 80 x 25 (its output is then clipped on its way, and the
    // clip does not follow a scroll), the terminal is never scrolled. On a
    // terminal taller than 25 rows a scroll is done inside a scroll region of
    // rows 1 to 25, so the rows below stay.
    void setTerminalSize(int columns, int rows);

    // What the terminal has and how colours and glyphs go out; until it is
    // given, the xterm-compatible 16-colour UTF-8 set without REP. Nothing is
    // known of the terminal afterwards.
    void setProfile(const TerminalProfile& profile);

    // Whether cells count as equal when they look the same. A blank shows
    // nothing of its text colour, nor does a glyph in its own background
    // colour (an empty field cell, blue on blue): when set, such cells are
    // sent as blanks on their background in whatever text colour is in
    // force, and any two of them on the same background are equal. Otherwise
    // every cell is sent exactly as the model holds it. Either way the
    // terminal shows the same.
    void setMatchByLook(bool on) { matchByLook_ = on; }

    // Appends the bytes that update the terminal to out and forgets the
    // model's effects.
    void render(ScreenModel& model, std::string& out);

    // Nothing is known of the terminal any more (it was resized, or the
    // program was stopped and the shell used it): its contents, cursor and
    // colours. The next render repaints everything.
    void invalidate() {
        picture_ = TerminalPicture{};
        valid_ = false;
    }

private:
    TerminalPicture picture_;
    bool valid_ = false;
    bool wholeTerminal_ = false;   // at least 80 x 25, output unclipped
    bool scrollRegion_ = false;    // taller than 25 rows
    bool matchByLook_ = false;
    OutputStyle style_;
};

}  // namespace zentilo
