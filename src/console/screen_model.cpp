#include "console/screen_model.h"

#include <algorithm>

namespace zentilo {

void ScreenModel::clear() {
    cells_.fill(blankCell());
    column_ = 1;
    row_ = 1;
    effects_ = Effects{};
    effects_.cleared = true;
    effects_.clearedTo = blankCell();
}

void ScreenModel::moveCursor(int column, int row) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    column_ = column;
    row_ = row;
}

void ScreenModel::setTextColour(int colour) {
    blink_ = colour >= 16;
    text_ = static_cast<std::uint8_t>(colour % 16);
}

void ScreenModel::setBackground(int colour) {
    background_ = static_cast<std::uint8_t>(colour % 8);
}

void ScreenModel::writeChar(std::uint8_t ch) {
    at(column_, row_) = Cell{ch, text_, blink_, background_};
    if (++column_ > kScreenColumns) writeLineEnd();
}

void ScreenModel::writeLineEnd() {
    column_ = 1;
    if (row_ < kScreenRows) {
        ++row_;
    } else {
        scrollUp();
    }
}

void ScreenModel::scrollUp() {
    std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kScreenColumns, cells_.end(), blankCell());
    ++effects_.scrolls;
    effects_.scrolledInBlank = blankCell();
}

}  // namespace zentilo
