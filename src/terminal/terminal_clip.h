#pragma once
// Fits the renderer's output to a terminal smaller than the 80 x 25 screen.
// A real terminal would wrap a glyph past its right edge onto the next row,
// and wrapping on its bottom row scrolls it; cursor moves past its edges stop
// at the edge, piling cells up there. The clip keeps only the glyphs that fall
// inside the terminal and places each with an absolute move, so the terminal
// shows exactly the top left of the screen and never scrolls.
#include <string>
#include <string_view>

namespace zentilo {

class TerminalClip {
public:
    // At 80 x 25 or more the output passes unchanged.
    void setSize(int columns, int rows);
    bool active() const { return active_; }
    // Rewrites the bytes in place; they must be the renderer's whole output
    // for one update (a sequence is never split between calls).
    void apply(std::string& bytes);

private:
    // The numeric parameters of a control sequence; a missing one is 0.
    struct Parameters {
        int values[2] = {0, 0};
        int count = 0;
        bool privateMarker = false;
        int orOne(int index) const { return values[index] > 0 ? values[index] : 1; }
    };

    // The terminal's cursor to the renderer's, as near as the edges allow.
    void moveShownCursor(std::string& out);
    void placeShownCursor(int column, int row, std::string& out);
    // A cursor move changes only where the renderer's bytes stand; true when
    // the sequence was one.
    bool moveCursor(char final, const Parameters& p);
    // An erase that starts from the cursor, rewritten to erase just the shown
    // part of what it would erase on the whole screen; true when it was one.
    bool eraseClipped(char final, const Parameters& p, std::string_view sequence, std::string& out);
    void takeGlyph(const std::string& in, std::size_t& at, std::string& out);
    // One glyph at the renderer's cursor: shown when it falls inside.
    void placeGlyph(std::string_view glyph, std::string& out);
    void takeSequence(const std::string& in, std::size_t& at, std::string& out);
    bool inside(int column, int row) const { return column <= columns_ && row <= rows_; }

    int columns_ = 80;
    int rows_ = 25;
    bool active_ = false;
    // Where the renderer's bytes have put the cursor, in screen positions.
    int column_ = 1;
    int row_ = 1;
    // Where the terminal's cursor really is; 0 when not known (after a glyph
    // in its last column the terminal waits to wrap).
    int shownColumn_ = 0;
    int shownRow_ = 0;
    // The last glyph, which a REP repeats: the clip writes the copies that
    // fall inside itself.
    std::string lastGlyph_;
};

}  // namespace zentilo
