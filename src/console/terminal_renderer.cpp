/*
 * Compares the model with shown_, a copy of what the terminal displays, and appends bytes for the
 * cells that differ. The copy, the cursor and the pen are updated as bytes are appended, not when
 * they are sent, so the output must reach the terminal complete and in order.
 */
#include "console/terminal_renderer.h"

#include "console/cp437.h"

namespace zentilo {
namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void appendNumber(std::string& out, int value) {
    // Higher digits go first: 25 recurses with 2, then adds 5. The value must not be negative.
    if (value >= 10) appendNumber(out, value / 10);
    out.push_back(static_cast<char>('0' + value % 10));
}

int cellIndex(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }

}  // namespace

void TerminalRenderer::render(ScreenModel& model, std::string& out) {
    const auto& effects = model.effects();
    // A clear followed by scrolls needs no erase of its own: the comparison below works from the
    // final cells.
    if (effects.cleared && effects.scrolls == 0) {
        eraseAll(effects.clearedTo, out);
    } else if (!valid_) {
        eraseAll(Cell{}, out);
    }
    model.forgetEffects();

    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = model.at(column, row);
            if (shown_[cellIndex(column, row)] != cell) putCell(column, row, cell, out);
        }
    }
    moveTo(model.cursorColumn(), model.cursorRow(), out);
}

void TerminalRenderer::eraseAll(const Cell& blank, std::string& out) {
    // The erase fills the screen with the current background, so the colours must be set first.
    setPen(blank, out);
    out += "\x1b[2J";
    shown_.fill(blank);
    valid_ = true;
}

void TerminalRenderer::moveTo(int column, int row, std::string& out) {
    if (column == column_ && row == row_) return;
    out += "\x1b[";
    if (row == row_ && column > column_ && column_ != 0) {
        // Going from column 10 to 13 sends 3C; a single step leaves out the number, since 1 is the
        // default.
        if (column - column_ > 1) appendNumber(out, column - column_);
        out.push_back('C');
    } else {
        if (row != 1 || column != 1) appendNumber(out, row);
        if (column != 1) {
            out.push_back(';');
            appendNumber(out, column);
        }
        out.push_back('H');
    }
    column_ = column;
    row_ = row;
}

void TerminalRenderer::setPen(const Cell& cell, std::string& out) {
    if (penKnown_ && pen_.text == cell.text && pen_.background == cell.background &&
        pen_.blink == cell.blink) {
        return;
    }
    out += cell.blink ? "\x1b[0;5;" : "\x1b[0;";
    // Text colour 12 has bit 8 set and 4 in its low bits, giving 90 + 1 = 91; background 1 gives
    // 44 below.
    appendNumber(out, (cell.text & 8 ? 90 : 30) + kAnsiOfPc[cell.text & 7]);
    out.push_back(';');
    appendNumber(out, 40 + kAnsiOfPc[cell.background & 7]);
    out.push_back('m');
    pen_ = cell;
    penKnown_ = true;
}

void TerminalRenderer::putCell(int column, int row, const Cell& cell, std::string& out) {
    moveTo(column, row, out);
    setPen(cell, out);
    const Utf8Glyph& glyph = cp437Utf8(cell.ch);
    out.append(glyph.bytes, glyph.length);
    shown_[cellIndex(column, row)] = cell;
    column_ = column == kScreenColumns ? 0 : column + 1;
    if (column_ == 0) row_ = 0;
}

}  // namespace zentilo
