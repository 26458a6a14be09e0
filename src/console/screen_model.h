#pragma once
// The 80 x 25 text screen as the program sees it: every cell's character and
// colours, the cursor and the current colours. Console operations change only
// this model; the terminal is brought up to date from it at every wait, and
// tests read it directly.
#include <array>
#include <cstdint>

namespace zentilo {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
    std::uint8_t ch = ' ';     // code page 437 byte
    std::uint8_t text = 7;     // text colour 0-15
    bool blink = false;
    std::uint8_t background = 0;  // 0-7

    bool operator==(const Cell&) const = default;
};

class ScreenModel {
public:
    ScreenModel() { cells_.fill(Cell{}); }

    // Console operations; positions are (column, row) from (1, 1).
    void clear();
    void moveCursor(int column, int row);  // off-screen positions are ignored
    void setTextColour(int colour);        // from 16: colour mod 16, blinking
    void setBackground(int colour);        // colour mod 8
    void dimText() { text_ &= 7; }
    void brightText() { text_ |= 8; }
    void writeChar(std::uint8_t ch);
    void writeLineEnd();

    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    std::uint8_t textColour() const { return text_; }
    bool blinking() const { return blink_; }
    std::uint8_t background() const { return background_; }

    const Cell& at(int column, int row) const { return cells_[index(column, row)]; }
    Cell& at(int column, int row) { return cells_[index(column, row)]; }
    // A blank in the current colours, as clearing and scrolling leave cells.
    Cell blankCell() const { return Cell{' ', text_, blink_, background_}; }

    // What happened since the terminal was last brought up to date, so that the
    // renderer can erase or scroll instead of resending every cell.
    struct Effects {
        bool cleared = false;  // the whole screen was cleared ...
        Cell clearedTo{};      // ... to this blank
        int scrolls = 0;       // scrolls since then (or since the last update)
        Cell scrolledInBlank{};  // blank of the last scroll's new bottom row
    };
    const Effects& effects() const { return effects_; }
    void forgetEffects() { effects_ = Effects{}; }

private:
    static int index(int column, int row) { return (row - 1) * kScreenColumns + (column - 1); }
    void scrollUp();

    std::array<Cell, kScreenColumns * kScreenRows> cells_;
    int column_ = 1;
    int row_ = 1;
    std::uint8_t text_ = 7;
    bool blink_ = false;
    std::uint8_t background_ = 0;
    Effects effects_;
};

}  // namespace zentilo
