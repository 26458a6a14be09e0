#pragma once
// One update of the terminal: the bytes that bring what the terminal shows to
// what the screen model holds, written onto a picture of the terminal that it
// keeps true to what the terminal then shows. Only the cells inside the
// terminal's window are painted, so a window smaller than the screen shows
// its top left and is never written past its edges.
#include <array>
#include <optional>
#include <string>

#include "console/screen_model.h"
#include "terminal/column_set.h"
#include "terminal/cursor_move.h"
#include "terminal/pen_change.h"
#include "terminal/terminal_profile.h"

namespace zentilo {

// A background no cell of the model has: what a cell erased on a terminal
// without bce shows, the terminal's default background, which may be any
// colour (white, on a light theme). Such a cell is written again before it
// counts as any colour.
constexpr std::uint8_t kDefaultBackground = 0xFF;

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

    explicit OutputStyle(const TerminalProfile& profile = {});
    bool monochrome() const { return pen.colours == ColourMode::monochrome; }
};

struct PainterOptions {
    int columns = kScreenColumns;  // the part of the screen inside the window
    int rows = kScreenRows;
    bool scrollRegion = false;     // the terminal is taller than the screen
};

// What a painter works in, kept from one update to the next so that an
// update allocates and clears nothing.
struct PaintScratch {
    // The bytes of each way of painting that is tried before the shorter is
    // sent: a row in order or by colour, the screen by rows or by colour.
    std::string rowInOrder, rowByColour, screenByRows, screenByColour;
    std::array<Cell, kScreenColumns * kScreenRows> lookScreen;  // the screen as a monochrome terminal shows it
};

// Columns first to last of a row; empty when last is before first.
struct ColumnSpan {
    int first, last;
    bool empty() const { return last < first; }
};

class Painter {
public:
    Painter(TerminalPicture& picture, std::string& out, const OutputStyle& style, PainterOptions options,
            PaintScratch& scratch)
        : picture_(picture), out_(&out), scratch_(scratch), options_(options), style_(style) {}

    // A terminal whose state is not known: its line-drawing set made ready
    // and not in use.
    void prepareLineDrawing();
    void resetScrollRegion();
    // Everything blank on the blank's background, where erases take it.
    void eraseAll(const Cell& blank);
    // Rows 1-25 move up by lines (1-24); the new rows are blank.
    void scroll(int lines, const Cell& blank);
    void paint(const ScreenModel& model);

private:
    // What painting a row changes, to try one way and then another.
    struct RowState {
        std::array<Cell, kScreenColumns> cells;
        int column, row;
        bool penKnown;
        Cell pen;
        bool lineDrawing;
        ColumnSet pending;
    };

    ColumnSpan clip(int row, int first, int last) const;
    Cell penFor(const Cell& cell, bool known, const Cell& pen) const;
    Cell erasePen(const Cell& blank) const;
    Cell erasedCell(const Cell& pen) const;
    bool erasesAlike(const Cell& first, const Cell& next) const;
    int penChangeLength(bool known, const Cell& from, const Cell& to) const;
    int glyphLength(const Cell& cell) const;
    int nextChange(int column) const { return pending_.next(column); }

    // The colours to sweep the screen with, in order.
    struct SweepOrder {
        static constexpr int kMost = 16;
        Cell pens[kMost];
        int count = 0;
        int mixedRows = 0;  // rows whose changed cells show more than one colour
    };
    void paintChanges(const Cell* screen);
    SweepOrder sweepOrder(const Cell* screen, int firstRow) const;
    SweepOrder sweepColours(const Cell* screen, int firstRow, int* counts) const;
    void sweep(const Cell* screen, int firstRow, const Cell& pen);
    void paintByRows(const Cell* screen, int firstRow);
    bool gatherRow(const Cell* wanted, int row);
    std::optional<Cell> nextSweepPen(const Cell* screen, int firstRow) const;
    void paintRow(const Cell* wanted, int row);
    void paintPass(const Cell* wanted, int row, const Cell* pass);
    std::optional<Cell> nextPassPen(const Cell* wanted) const;
    bool takesPen(const Cell& cell, const Cell& pen) const;
    RowState saveRow(int row) const;
    void restoreRow(int row, const RowState& state);
    bool eraseRun(const Cell* wanted, int row, int& column);
    void moveOrRewriteTo(const Cell* wanted, int row, int column);
    int rewritingLength(const Cell* wanted, int from, int to) const;
    void writeCell(const Cell& cell, int column, int row);
    int repeatRun(const Cell* wanted, int row, int column);
    void setLineDrawing(bool on);
    CursorMove planMove(int column, int row) const;
    void emitMove(const CursorMove& move, int column, int row);
    void moveTo(int column, int row) { emitMove(planMove(column, row), column, row); }
    void setPen(const Cell& pen);
    void forgetCursor() { picture_.column = picture_.row = 0; }

    TerminalPicture& picture_;
    std::string* out_;  // where the bytes go: the output, or a trial of one way
    PaintScratch& scratch_;
    int penChanges_ = 0;
    ColumnSet pending_;  // the columns of the row being painted still to send
    std::array<ColumnSet, kScreenRows> rowChanges_;  // every row's columns still to send
    PainterOptions options_;
    const OutputStyle& style_;
};

}  // namespace zentilo
