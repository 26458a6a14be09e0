/*
 * Holds the operations that change many cells at once, clearing and scrolling, and records both in
 * effects_.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace zentilo {

void ScreenModel::clear() {
    cells_.fill(blankCell());
    column_ = 1;
    row_ = 1;
    // Scrolls counted before a clear no longer matter, so the count restarts from zero.
    effects_ = Effects{};
    effects_.cleared = true;
    effects_.clearedTo = blankCell();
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
