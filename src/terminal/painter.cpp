#include "terminal/painter.h"

#include <algorithm>
#include <cstring>

#include "terminal/control_sequence.h"
#include "terminal/monochrome_look.h"

namespace zentilo {
namespace {

constexpr std::uint8_t kNoBreakSpace = 255;  // shows as U+00A0

int cellIndex(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }

bool isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

bool sameColours(const Cell& a, const Cell& b) {
    return a.text == b.text && a.background == b.background && a.blink == b.blink;
}

// Cells are compared by their look: those whose text colour does not show,
// blanks and glyphs in their own background colour, all look the same.
bool looksBlank(const Cell& cell) { return isBlank(cell) || cell.text == cell.background; }

// A cell whose text colour does not show: it is written in whatever text
// colour is in force.
bool showsNoTextColour(const Cell& cell) { return looksBlank(cell) || cell.ch == kNoBreakSpace; }

bool sameLook(const Cell& shown, const Cell& wanted) {
    if (std::memcmp(&shown, &wanted, sizeof(Cell)) == 0) return true;
    if (shown.background != wanted.background || shown.blink != wanted.blink) return false;
    bool shownBlank = looksBlank(shown);
    bool wantedBlank = looksBlank(wanted);
    if (shownBlank || wantedBlank) return shownBlank && wantedBlank;
    return shown.ch == wanted.ch && (shown.text == wanted.text || wanted.ch == kNoBreakSpace);
}

// The colour at from moved to to, those between moving up or down one.
void moveWithin(Cell* pens, int from, int to) {
    if (from > to) {
        std::rotate(pens + to, pens + from, pens + from + 1);
    } else {
        std::rotate(pens + from, pens + from + 1, pens + to + 1);
    }
}

}  // namespace

OutputStyle::OutputStyle(const TerminalProfile& profile) {
    const TerminalCapabilities& capabilities = profile.capabilities;
    pen = PenStyle{profile.colours};
    moves = MoveSet{capabilities.columnRowMoves, capabilities.relativeMoves};
    eraseCharacters = capabilities.eraseCharacters;
    backgroundErase = capabilities.backgroundErase;
    repeat = capabilities.repeat;
    glyphs = profile.glyphs;
    for (const OutGlyph& glyph : profile.glyphs.glyphs) hasLineDrawing |= glyph.lineDrawing;
    enableLineDrawing = capabilities.enableLineDrawing;
    lineDrawingOn = capabilities.lineDrawingOn;
    lineDrawingOff = capabilities.lineDrawingOff;
}

void Painter::prepareLineDrawing() {
    if (!style_.hasLineDrawing) return;
    *out_ += style_.enableLineDrawing;
    *out_ += style_.lineDrawingOff;
    picture_.lineDrawing = false;
}

void Painter::resetScrollRegion() {
    *out_ += "\x1b[r";
    forgetCursor();  // it goes home
}

// An erase leaves no blink behind on some terminals and blinking blanks on
// others, so it is done without: blinking blanks are written afterwards.
void Painter::eraseAll(const Cell& blank) {
    Cell pen = erasePen(blank);
    setPen(pen);
    *out_ += "\x1b[2J";
    picture_.cells.fill(erasedCell(pen));
}

// The new rows are erased by the terminal in the colours in force.
void Painter::scroll(int lines, const Cell& blank) {
    if (options_.scrollRegion) {
        *out_ += "\x1b[1;25r";
        forgetCursor();
    }
    moveTo(picture_.column != 0 ? picture_.column : 1, kScreenRows);
    Cell pen = erasePen(blank);
    setPen(pen);
    out_->append(static_cast<std::size_t>(lines), '\n');
    if (options_.scrollRegion) resetScrollRegion();
    auto& cells = picture_.cells;
    std::memmove(cells.data(), cells.data() + lines * kScreenColumns,
                 sizeof(Cell) * static_cast<std::size_t>((kScreenRows - lines) * kScreenColumns));
    std::fill(cells.end() - lines * kScreenColumns, cells.end(), erasedCell(pen));
}

void Painter::paint(const ScreenModel& model) {
    const Cell* screen = &model.at(1, 1);
    if (style_.monochrome()) {
        monochromeScreen(model, scratch_.lookScreen.data());
        screen = scratch_.lookScreen.data();
    }
    paintChanges(screen);
    // The cursor as near to the screen's as the window allows: on its last
    // row when below it, at its edge when right of it.
    const int cursorRow = std::min(model.cursorRow(), options_.rows);
    moveTo(clip(cursorRow, 1, model.cursorColumn()).last, cursorRow);
    // Whatever writes next (the program's last words, the shell) writes in
    // the normal set.
    setLineDrawing(false);
}

// The changed cells are sent row by row (each row in order or one colour at
// a time), or one colour at a time over the whole screen, each colour in one
// sweep: whichever is shorter. A generation changes cells of a few colours
// all over the field, and a sweep per colour sets each colour once instead
// of once or more on every row.
void Painter::paintChanges(const Cell* screen) {
    int firstRow = 0;
    for (int row = kScreenRows; row >= 1; --row) {
        if (gatherRow(screen + cellIndex(1, row), row)) firstRow = row;
    }
    if (firstRow == 0) return;
    const SweepOrder order = sweepOrder(screen, firstRow);
    if (order.count <= 1) {
        // One colour: the sweep is the rows in order.
        paintByRows(screen, firstRow);
        return;
    }
    std::string* output = out_;
    // Colours mixed on many rows (a generation of the field): the sweeps are
    // shorter, and row by row is not tried, which would cost as much time
    // again.
    constexpr int kMixedRowsForSweeps = 4;
    const bool tryRows = order.mixedRows < kMixedRowsForSweeps;
    const TerminalPicture start = picture_;
    const std::array<ColumnSet, kScreenRows> changes = rowChanges_;
    std::string& byColour = scratch_.screenByColour;
    byColour.clear();
    out_ = &byColour;
    for (int i = 0; i < order.count; ++i) sweep(screen, firstRow, order.pens[i]);
    // The blanks on a background no colour of the order has.
    while (std::optional<Cell> pen = nextSweepPen(screen, firstRow)) sweep(screen, firstRow, *pen);
    out_ = output;
    if (!tryRows) {
        *out_ += byColour;
        return;
    }
    const TerminalPicture afterSweeps = picture_;
    picture_ = start;
    rowChanges_ = changes;
    std::string& byRows = scratch_.screenByRows;
    byRows.clear();
    out_ = &byRows;
    paintByRows(screen, firstRow);
    out_ = output;
    if (byColour.size() < byRows.size()) {
        picture_ = afterSweeps;
        *out_ += byColour;
    } else {
        *out_ += byRows;
    }
}

void Painter::paintByRows(const Cell* screen, int firstRow) {
    for (int row = firstRow; row <= kScreenRows; ++row) {
        if (rowChanges_[row - 1].empty()) continue;
        pending_ = rowChanges_[row - 1];
        paintRow(screen + cellIndex(1, row), row);
    }
}

void Painter::sweep(const Cell* screen, int firstRow, const Cell& pen) {
    for (int row = firstRow; row <= kScreenRows; ++row) {
        ColumnSet& rowSet = rowChanges_[row - 1];
        if (rowSet.empty()) continue;
        pending_ = rowSet;
        paintPass(screen + cellIndex(1, row), row, &pen);
        rowSet = pending_;
    }
}

// The order of the sweeps: the colours of the changed cells that show their
// text colour, the commonest first (the blanks on its background go with
// it); the colours in force first where they are on another background than
// the commonest's; and a colour on another background right after one of the
// same text colour, where only the background then changes (the counter,
// white on black, after the field's white).
Painter::SweepOrder Painter::sweepOrder(const Cell* screen, int firstRow) const {
    int counts[SweepOrder::kMost] = {};
    SweepOrder order = sweepColours(screen, firstRow, counts);
    if (order.count == 0) return order;
    int rank[SweepOrder::kMost];
    for (int i = 0; i < order.count; ++i) rank[i] = i;
    std::stable_sort(rank, rank + order.count, [&](int a, int b) { return counts[a] > counts[b]; });
    Cell sorted[SweepOrder::kMost];
    for (int i = 0; i < order.count; ++i) sorted[i] = order.pens[rank[i]];
    const std::uint8_t main = sorted[0].background;
    for (int i = 0; i < order.count; ++i) {
        if (picture_.penKnown && sorted[i] == picture_.pen && sorted[i].background != main) moveWithin(sorted, i, 0);
    }
    for (int i = 0; i < order.count; ++i) {
        if (sorted[i].background == main) continue;
        for (int j = 0; j < order.count; ++j) {
            const Cell& other = sorted[j];
            if (other.background == main && other.text == sorted[i].text && other.blink == sorted[i].blink) {
                moveWithin(sorted, i, j < i ? j + 1 : j);
                break;
            }
        }
    }
    std::copy(sorted, sorted + order.count, order.pens);
    return order;
}

// The colours the changed cells showing their text colour are written in,
// in the order they first come, with the number of cells of each; and the
// rows whose changed cells show more than one.
Painter::SweepOrder Painter::sweepColours(const Cell* screen, int firstRow, int* counts) const {
    SweepOrder order;
    for (int row = firstRow; row <= kScreenRows; ++row) {
        const ColumnSet& rowSet = rowChanges_[row - 1];
        const Cell* wanted = screen + cellIndex(1, row);
        std::optional<Cell> rowPen;
        bool rowMixed = false;
        for (int column = rowSet.next(1); column <= kScreenColumns; column = rowSet.next(column + 1)) {
            const Cell& cell = wanted[column - 1];
            if (showsNoTextColour(cell)) continue;
            const Cell pen = penFor(cell, true, cell);
            if (!rowPen) {
                rowPen = pen;
            } else if (!rowMixed && !(*rowPen == pen)) {
                rowMixed = true;
                ++order.mixedRows;
            }
            int at = 0;
            while (at < order.count && !(order.pens[at] == pen)) ++at;
            if (at == order.count) {
                if (order.count == SweepOrder::kMost) continue;  // left to the sweeps after these
                order.pens[order.count++] = pen;
            }
            ++counts[at];
        }
    }
    return order;
}

// Notes the row's cells that look different from what the terminal shows;
// true when there are any.
bool Painter::gatherRow(const Cell* wanted, int row) {
    ColumnSet& changes = rowChanges_[row - 1];
    changes = ColumnSet{};
    const ColumnSpan inWindow = clip(row, 1, kScreenColumns);
    if (inWindow.empty()) return false;
    Cell* shown = &picture_.cells[cellIndex(1, row)];
    if (std::memcmp(shown, wanted, sizeof(Cell) * kScreenColumns) == 0) return false;
    // Most cells are the same to the byte: one word compared each.
    std::uint32_t was[kScreenColumns], want[kScreenColumns];
    std::memcpy(was, shown, sizeof was);
    std::memcpy(want, wanted, sizeof want);
    bool any = false;
    for (int column = 1; column <= inWindow.last; ++column) {
        if (was[column - 1] == want[column - 1]) continue;
        if (sameLook(shown[column - 1], wanted[column - 1])) {
            // Noted as the screen has it, which looks the same: the next
            // update finds it unchanged by its bytes alone.
            shown[column - 1] = wanted[column - 1];
            continue;
        }
        changes.add(column);
        any = true;
    }
    return any;
}

// The colours of the next sweep over the screen: those in force while a
// changed cell still takes them, else those of the changed cell that the
// shortest colour change reaches (the first such in reading order); none
// when no cell is left to change.
std::optional<Cell> Painter::nextSweepPen(const Cell* screen, int firstRow) const {
    std::optional<Cell> best;
    int bestLength = 0;
    for (int row = firstRow; row <= kScreenRows; ++row) {
        const ColumnSet& rowSet = rowChanges_[row - 1];
        const Cell* wanted = screen + cellIndex(1, row);
        for (int column = rowSet.next(1); column <= kScreenColumns; column = rowSet.next(column + 1)) {
            const Cell& cell = wanted[column - 1];
            if (picture_.penKnown && takesPen(cell, picture_.pen)) return picture_.pen;
            const Cell pen = penFor(cell, picture_.penKnown, picture_.pen);
            const int length = penChangeLength(picture_.penKnown, picture_.pen, pen);
            if (!best || length < bestLength) {
                best = pen;
                bestLength = length;
            }
        }
    }
    return best;
}

// The window's bound, which everything that paints goes through: the part
// of the columns first to last of a row that the window shows, empty when it
// shows none of them. Changes are gathered only inside it, so the painting
// after that walks them without a bound of its own, and runs, erases and the
// wait to wrap end where it ends.
ColumnSpan Painter::clip(int row, int first, int last) const {
    if (row > options_.rows) return {first, first - 1};
    return {first, std::min(last, options_.columns)};
}

// The colours a cell is written in, from the colours in force: a cell that
// shows no text colour keeps the one there is.
Cell Painter::penFor(const Cell& cell, bool known, const Cell& pen) const {
    Cell wanted = cell;
    wanted.ch = ' ';
    if (known && showsNoTextColour(cell)) wanted.text = pen.text;
    return wanted;
}

// The colours an erase is done in to leave the blank: its background with
// the text colour in force, which a blank does not show. A monochrome
// terminal erases in normal video, never in reverse.
Cell Painter::erasePen(const Cell& blank) const {
    if (style_.monochrome()) return monochromeLook(Cell{}, false);
    Cell pen = blank;
    pen.ch = ' ';
    pen.blink = false;
    if (picture_.penKnown) pen.text = picture_.pen.text;
    return pen;
}

// What an erase in the pen leaves: the pen's background where erases take
// it (bce), and in monochrome the normal video, which is the default; else
// the terminal's default background, whatever colour that is.
Cell Painter::erasedCell(const Cell& pen) const {
    Cell erased = pen;
    erased.ch = ' ';
    if (!style_.backgroundErase && !style_.monochrome()) erased.background = kDefaultBackground;
    return erased;
}

// Cells an erase in the first one's colours leaves as they should be.
bool Painter::erasesAlike(const Cell& first, const Cell& next) const {
    return isBlank(next) && !next.blink && next.background == first.background;
}

int Painter::penChangeLength(bool known, const Cell& from, const Cell& to) const {
    if (known && sameColours(from, to)) return 0;  // the common case, told at once
    return PenChange(known, from, to, style_.pen).length();
}

int Painter::glyphLength(const Cell& cell) const {
    return looksBlank(cell) ? 1 : style_.glyphs.glyphs[cell.ch].length;
}

// A row's changed cells (pending_) are written left to right, or one colour
// at a time when the colour changes saved pay for the extra moves: whichever
// is shorter.
void Painter::paintRow(const Cell* wanted, int row) {
    std::string* output = out_;
    const RowState start = saveRow(row);
    std::string& inOrder = scratch_.rowInOrder;
    inOrder.clear();
    out_ = &inOrder;
    const int changesBefore = penChanges_;
    paintPass(wanted, row, nullptr);
    if (penChanges_ - changesBefore <= 1) {
        // One colour or none: by colour would be the same or longer.
        out_ = output;
        *out_ += inOrder;
        return;
    }
    const RowState afterInOrder = saveRow(row);

    restoreRow(row, start);
    std::string& byColour = scratch_.rowByColour;
    byColour.clear();
    out_ = &byColour;
    bool done = false;
    while (byColour.size() < inOrder.size()) {
        std::optional<Cell> pen = nextPassPen(wanted);
        if (!pen) {
            done = true;
            break;
        }
        paintPass(wanted, row, &*pen);
    }
    out_ = output;
    if (done && byColour.size() < inOrder.size()) {
        *out_ += byColour;
    } else {
        restoreRow(row, afterInOrder);
        *out_ += inOrder;
    }
}

// Writes the row's changed cells that take the pass's colours (all of them
// when there is no pass), left to right.
void Painter::paintPass(const Cell* wanted, int row, const Cell* pass) {
    int column = nextChange(1);
    while (column <= kScreenColumns) {
        if (pass == nullptr || takesPen(wanted[column - 1], *pass)) {
            if (!eraseRun(wanted, row, column)) {
                moveOrRewriteTo(wanted, row, column);
                writeCell(wanted[column - 1], column, row);
                column = style_.repeat ? repeatRun(wanted, row, column) : column + 1;
            }
        } else {
            ++column;
        }
        column = nextChange(column);
    }
}

// The colours of the next pass: those in force while a changed cell still
// takes them, else those of the first changed cell; none when no cell of the
// row is left to change.
std::optional<Cell> Painter::nextPassPen(const Cell* wanted) const {
    int first = nextChange(1);
    if (first > kScreenColumns) return std::nullopt;
    if (picture_.penKnown) {
        for (int column = first; column <= kScreenColumns; column = nextChange(column + 1)) {
            if (takesPen(wanted[column - 1], picture_.pen)) return picture_.pen;
        }
    }
    return penFor(wanted[first - 1], picture_.penKnown, picture_.pen);
}

// The cell can be written in these colours.
bool Painter::takesPen(const Cell& cell, const Cell& pen) const {
    if (cell.blink != pen.blink || cell.background != pen.background) return false;
    // As penFor gives it: a cell that shows no text colour takes the pen's.
    return cell.text == pen.text || showsNoTextColour(cell);
}

Painter::RowState Painter::saveRow(int row) const {
    RowState state{{}, picture_.column, picture_.row, picture_.penKnown, picture_.pen, picture_.lineDrawing, pending_};
    std::memcpy(state.cells.data(), &picture_.cells[cellIndex(1, row)], sizeof state.cells);
    return state;
}

void Painter::restoreRow(int row, const RowState& state) {
    std::memcpy(&picture_.cells[cellIndex(1, row)], state.cells.data(), sizeof state.cells);
    picture_.column = state.column;
    picture_.row = state.row;
    picture_.penKnown = state.penKnown;
    picture_.pen = state.pen;
    picture_.lineDrawing = state.lineDrawing;
    pending_ = state.pending;
}

// A run of changed blanks is erased when that is shorter than writing it: to
// the end of the row (EL), or as many cells as needed (ECH). Erasing the
// unchanged blanks among them changes nothing that shows. Where an erase
// would not leave the run's background (no bce: the terminal's default, which
// a light theme shows white) the run is written.
bool Painter::eraseRun(const Cell* wanted, int row, int& column) {
    const Cell& first = wanted[column - 1];
    if (!isBlank(first) || first.blink) return false;
    const Cell pen = erasePen(first);
    if (erasedCell(pen).background != first.background) return false;
    const int edge = clip(row, column, kScreenColumns).last;
    int end = column;
    int lastChange = column;
    while (end < edge && erasesAlike(first, wanted[end])) {
        ++end;
        if (pending_.contains(end)) lastChange = end;
    }
    int move = planMove(column, row).length;
    int prefix = move + penChangeLength(picture_.penKnown, picture_.pen, pen);
    int writing = prefix + (lastChange - column + 1);
    bool toRowEnd = end == edge;
    if (!toRowEnd && !style_.eraseCharacters) return false;
    int count = lastChange - column + 1;
    // After an ECH the cursor stays where it was: about one byte more to move
    // on past the erased cells.
    int erasing = prefix + (toRowEnd ? 3 : 3 + digitCount(count) + 1);
    if (erasing >= writing) return false;
    moveTo(column, row);
    setPen(pen);
    int erasedTo = toRowEnd ? edge : lastChange;
    if (toRowEnd) {
        *out_ += "\x1b[K";
    } else {
        appendCsi(*out_, count, 'X');
    }
    for (int c = column; c <= erasedTo; ++c) {
        picture_.cells[cellIndex(c, row)] = wanted[c - 1];  // a blank on its background, as the screen has it
        pending_.remove(c);
    }
    column = erasedTo + 1;
    return true;
}

// Brings the cursor to the cell: by a move, or on the same row by rewriting
// the unchanged cells before it when that is shorter, counting the colour
// changes either way needs.
void Painter::moveOrRewriteTo(const Cell* wanted, int row, int column) {
    const CursorMove move = planMove(column, row);
    if (move.length == 0) return;
    const int from = picture_.column;
    if (picture_.row == row && from != 0 && from < column) {
        const Cell target = penFor(wanted[column - 1], picture_.penKnown, picture_.pen);
        const int moving = move.length + penChangeLength(picture_.penKnown, picture_.pen, target);
        // Every rewritten cell costs a byte at least.
        if (column - from < moving && rewritingLength(wanted, from, column) < moving) {
            for (int c = from; c < column; ++c) writeCell(wanted[c - 1], c, row);
            return;
        }
    }
    emitMove(move, column, row);
}

// The bytes of writing the cells from one column up to another and then
// setting the colours for the second, from the colours in force.
int Painter::rewritingLength(const Cell* wanted, int from, int to) const {
    bool known = picture_.penKnown;
    Cell pen = picture_.pen;
    int length = 0;
    for (int c = from; c < to; ++c) {
        Cell next = penFor(wanted[c - 1], known, pen);
        length += penChangeLength(known, pen, next) + glyphLength(wanted[c - 1]);
        pen = next;
        known = true;
    }
    return length + penChangeLength(known, pen, penFor(wanted[to - 1], known, pen));
}

void Painter::writeCell(const Cell& cell, int column, int row) {
    Cell pen = penFor(cell, picture_.penKnown, picture_.pen);
    setPen(pen);
    Cell shown = pen;
    if (looksBlank(cell)) {
        setLineDrawing(false);
        out_->push_back(' ');
    } else {
        const OutGlyph& glyph = style_.glyphs.glyphs[cell.ch];
        setLineDrawing(glyph.lineDrawing);
        if (glyph.length == 1) {
            out_->push_back(glyph.bytes[0]);
        } else {
            out_->append(glyph.bytes, glyph.length);
        }
        shown.ch = cell.ch;
    }
    // A cell that shows no text colour is noted as the screen has it, which
    // looks the same: the next update then finds it unchanged by one
    // comparison of its bytes.
    picture_.cells[cellIndex(column, row)] = showsNoTextColour(cell) ? cell : shown;
    pending_.remove(column);
    // In the window's last column the terminal waits to wrap.
    if (column == clip(row, column, kScreenColumns).last) {
        forgetCursor();
    } else {
        picture_.column = column + 1;
    }
}

// The cell just written is repeated (REP) over the cells after it that show
// the same, up to the last of them still to be sent, when that is shorter
// than writing them. Returns the column after the cells done. Only a glyph of
// one byte is repeated: some terminals whose description has rep (tmux under
// TERM=xterm-256color among them) repeat nothing after a character of several
// UTF-8 bytes. A repeat never goes past the window's edge, where it would
// wrap.
int Painter::repeatRun(const Cell* wanted, int row, int column) {
    const int last = clip(row, column, kScreenColumns).last;
    if (column >= last) return column + 1;
    const Cell& written = wanted[column - 1];
    if (glyphLength(written) != 1) return column + 1;
    const Cell pen = picture_.pen;
    const bool blank = looksBlank(written);
    int end = column;
    int lastChange = column;
    while (end < last) {
        const Cell& next = wanted[end];
        if (!takesPen(next, pen) || looksBlank(next) != blank || (!blank && next.ch != written.ch)) break;
        ++end;
        if (pending_.contains(end)) lastChange = end;
    }
    const int count = lastChange - column;
    if (count < 1 || csiLength(count) >= count) return column + 1;
    appendCsi(*out_, count, 'b');
    const Cell shown = picture_.cells[cellIndex(column, row)];
    for (int c = column + 1; c <= lastChange; ++c) {
        // Each cell shows what the first does; a blank noted as the screen has it.
        picture_.cells[cellIndex(c, row)] = blank ? wanted[c - 1] : shown;
        pending_.remove(c);
    }
    // After a REP that ends one short of the last column libvterm (and the
    // terminals built on it) writes the next glyph on the next row: a move to
    // the last column first puts it right.
    if (lastChange >= last - 1) {
        forgetCursor();
    } else {
        picture_.column = lastChange + 1;
    }
    return lastChange + 1;
}

void Painter::setLineDrawing(bool on) {
    if (picture_.lineDrawing == on) return;
    *out_ += on ? style_.lineDrawingOn : style_.lineDrawingOff;
    picture_.lineDrawing = on;
}

// The shortest move from where the cursor is, or an absolute one when that
// is not known.
CursorMove Painter::planMove(int column, int row) const {
    CursorMove move;
    if (picture_.column == column && picture_.row == row) return move;
    move.absolute = true;
    move.length = cursorPositionLength(column, row);
    if (picture_.column != 0 && picture_.row != 0) {
        MovePart vertical = verticalPart(picture_.row, row, style_.moves);
        MovePart horizontal = horizontalPart(picture_.column, column, style_.moves);
        if (vertical.length + horizontal.length < move.length) {
            move = {false, vertical, horizontal, vertical.length + horizontal.length};
        }
    }
    return move;
}

void Painter::emitMove(const CursorMove& move, int column, int row) {
    if (move.absolute) {
        appendCursorPosition(*out_, column, row);
    } else {
        appendPart(*out_, move.vertical);
        appendPart(*out_, move.horizontal);
    }
    picture_.column = column;
    picture_.row = row;
}

void Painter::setPen(const Cell& pen) {
    if (picture_.penKnown && sameColours(picture_.pen, pen)) return;
    std::size_t before = out_->size();
    PenChange(picture_.penKnown, picture_.pen, pen, style_.pen).appendTo(*out_);
    if (out_->size() != before) ++penChanges_;
    picture_.pen = pen;
    picture_.pen.ch = ' ';
    picture_.penKnown = true;
}

}  // namespace zentilo
