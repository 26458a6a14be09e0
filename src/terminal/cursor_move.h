#pragma once
// Cursor moves priced before they are written, so the renderer can take the
// shortest of the ways a terminal offers.
#include <string>

namespace zentilo {

// One part of a cursor move, priced before it is written: a control
// sequence (its final byte and parameter), value line feeds or backspaces,
// or a carriage return and value - 1 columns forward.
struct MovePart {
    char kind = 0;  // 0: no move; '\n', '\b', '\r', or the sequence's final byte
    int value = 0;
    int length = 0;
};

// The moves a terminal has besides CUP, line feed and carriage return.
struct MoveSet {
    bool columnRow = true;  // CHA and VPA
    bool relative = true;   // CUU, CUD, CUF and CUB
};

// A part that cannot be made with the moves there are: longer than any CUP.
constexpr int kNoMoveLength = 1000;

// The shortest way from one row to another, keeping the column. A line feed
// never scrolls here: the target row is on the screen and the scroll
// region, when there is one, ends below it.
MovePart verticalPart(int from, int to, MoveSet moves = {});
// The shortest way from one column to another on the same row. A backspace
// is a byte, shorter than CUB for up to three columns; the cursor never
// waits to wrap when one is sent (after the last column it is not known,
// and only an absolute move follows).
MovePart horizontalPart(int from, int to, MoveSet moves = {});
void appendPart(std::string& out, const MovePart& part);

// A whole move: to an absolute position, or by a vertical and a horizontal
// part.
struct CursorMove {
    bool absolute = false;
    MovePart vertical, horizontal;
    int length = 0;
};

}  // namespace zentilo
