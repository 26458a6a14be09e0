#pragma once
// The 80 x 25 text screen as the program sees it: every cell's character and
// colours, the cursor and the current colours. Console operations change only
// this model; the terminal is brought up to date from it at every wait, and
// tests read it directly.
#include <array>
#include <bit>
#include <cstring>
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
static_assert(sizeof(Cell) == 4);  // the pen is packed into one 32-bit value

class ScreenModel {
public:
    ScreenModel() { cells_.fill(Cell{}); }

    // Console operations; positions are (column, row) from (1, 1). The
    // per-cell ones are inline: repainting the field makes about a thousand
    // of each.
    void clear();
    void moveCursor(int column, int row) {  // off-screen positions are ignored
        if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
        column_ = column;
        row_ = row;
    }
    void setTextColour(int colour) {  // from 16: colour mod 16, blinking
        setPen(static_cast<std::uint8_t>(colour % 16), colour >= 16, pen_.background);
    }
    void setBackground(int colour) {  // colour mod 8
        setPen(pen_.text, pen_.blink, static_cast<std::uint8_t>(colour % 8));
    }
    void dimText() { setPen(pen_.text & 7, pen_.blink, pen_.background); }
    void writeChar(std::uint8_t ch) {
        Cell written = pen_;
        written.ch = ch;
        at(column_, row_) = written;
        if (++column_ > kScreenColumns) writeLineEnd();
    }
    void writeLineEnd();

    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }

    const Cell& at(int column, int row) const { return cells_[index(column, row)]; }
    Cell& at(int column, int row) { return cells_[index(column, row)]; }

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
    // A blank in the current colours, as clearing and scrolling leave cells.
    Cell blankCell() const { return pen_; }
    // The pen is always stored with one 32-bit write. Stored byte by byte, its
    // colours reach writeChar's wider reads only after the stores retire (a
    // processor cannot forward several small stores into one load), and that
    // stall on every cell dominated repainting the field.
    void setPen(std::uint8_t text, bool blink, std::uint8_t background) {
        const std::uint32_t packed = std::uint32_t{' '} << byteShift(0) | std::uint32_t{text} << byteShift(1) |
                                     std::uint32_t{blink} << byteShift(2) | std::uint32_t{background} << byteShift(3);
        // A memcpy of one word compiles to one store, and unlike bit_cast
        // every standard library has it.
        std::memcpy(static_cast<void*>(&pen_), &packed, sizeof pen_);
    }
    // Where byte n of a Cell lies in a 32-bit value.
    static constexpr int byteShift(int n) {
        return 8 * (std::endian::native == std::endian::little ? n : 3 - n);
    }
    void scrollUp();

    std::array<Cell, kScreenColumns * kScreenRows> cells_;
    int column_ = 1;
    int row_ = 1;
    // The current colours, as a blank cell in them.
    Cell pen_{};
    Effects effects_;
};

}  // namespace zentilo
