#pragma once
// The size of a terminal's window, in character cells.
#include "console/screen_model.h"

namespace zentilo {

struct TerminalSize {
    int columns = kScreenColumns;
    int rows = kScreenRows;
};

}  // namespace zentilo
