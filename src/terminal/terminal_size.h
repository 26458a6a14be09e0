#pragma once
// The size of a terminal's window, in character cells.
#include "console/screen_model.h"

namespace zentilo {

struct TerminalSize {
    int columns = kScreenColumns;
    int rows = kScreenRows;
};

// The window's size; 80 x 25 when the terminal does not say.
TerminalSize terminalSize();

}  // namespace zentilo
