/*
 * Runs a renderer's bytes through libvterm and compares the cells it then shows with the screen
 * model. Bytes go in through feed, the cell and cursor readers turn libvterm's state into palette
 * numbers and positions, and differenceFrom checks these against the model. Callers count columns
 * and rows from 1, column first, while libvterm counts from 0, row first, so each crossing
 * converts.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <sstream>

#include "console/cp437.h"

namespace zentilo::testing {
namespace {

// PC colours hold blue in bit 0 and red in bit 2, ANSI the reverse, so the table swaps those bits:
// PC 1 becomes 4, PC 6 becomes 3.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The default test comes first because libvterm marks a default colour with a flag beside its
// type, so it could otherwise pass for an indexed one.
int paletteIndex(VTermColor colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    // As wanted colours run from 0 to 15, -2 equals none of them.
    return -2;  // an RGB colour: the program never sends one
}

}  // namespace

VtermScreen::VtermScreen(int columns, int rows) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    // The screen belongs to the VTerm and goes with it, so the destructor frees just vt_.
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

// An untouched or erased cell has 0 as its first character and is given as a space.
VtermScreen::Shown VtermScreen::at(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return Shown{cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
                 paletteIndex(cell.fg, true), paletteIndex(cell.bg, false), cell.attrs.blink != 0};
}

int VtermScreen::cursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

int VtermScreen::cursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

std::string VtermScreen::differenceFrom(const ScreenModel& model, int columns, int rows) const {
    std::ostringstream out;
    for (int row = 1; row <= std::min(rows, kScreenRows); ++row) {
        for (int column = 1; column <= std::min(columns, kScreenColumns); ++column) {
            const Cell& want = model.at(column, row);
            Shown got = at(column, row);
            char32_t wantCh = cp437ToUnicode(want.ch);
            int wantBackground = kAnsiOfPc[want.background & 7];
            // The table covers three bits; the bright bit is added back unchanged. Text 14 is 6 +
            // 8, giving 3 + 8 = 11.
            int wantForeground = kAnsiOfPc[want.text & 7] + (want.text & 8);
            // A blank shows nothing of its text colour or blink, and the
            // renderer may send it in any; only its background counts.
            bool blank = wantCh == U' ' || wantCh == 0xA0;
            bool same = got.ch == wantCh && got.background == wantBackground &&
                        (blank || (got.foreground == wantForeground && got.blink == want.blink));
            // A glyph in its own background colour cannot be seen either.
            if (!same && wantForeground == wantBackground && got.background == wantBackground &&
                (got.ch == U' ' || got.foreground == wantBackground)) {
                // Text 1 on background 1 wants 4 on 4, so a space on 4 passes, as does another
                // glyph drawn 4 on 4.
                same = true;
            }
            if (!same) {
                out << "cell " << column << "," << row << ": want U+" << std::hex
                    << static_cast<unsigned>(wantCh) << std::dec << " fg " << wantForeground << " bg "
                    << wantBackground << " blink " << want.blink << ", shown U+" << std::hex
                    << static_cast<unsigned>(got.ch) << std::dec << " fg " << got.foreground << " bg "
                    << got.background << " blink " << got.blink;
                return out.str();
            }
        }
    }
    // With the model's cursor at column 70 and a window 40 wide, column 40 is expected.
    const int wantColumn = std::min(model.cursorColumn(), columns);
    const int wantRow = std::min(model.cursorRow(), rows);
    if (cursorColumn() != wantColumn || cursorRow() != wantRow) {
        out << "cursor: want " << wantColumn << "," << wantRow << ", shown "
            << cursorColumn() << "," << cursorRow();
    }
    return out.str();
}

}  // namespace zentilo::testing
