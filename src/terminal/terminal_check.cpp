#include "terminal/terminal_check.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/screen_model.h"
#include "terminal/terminal_output.h"

namespace zentilo {

std::string terminalProblem() {
    if (!isatty(kInputFd) || !isatty(kOutputFd)) {
        return "zentilo: needs a terminal on standard input and output";
    }
    winsize size{};
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0 &&
        (size.ws_col < kScreenColumns || size.ws_row < kScreenRows)) {
        std::string problem = "zentilo: needs a terminal of at least 80 x 25, this one is " +
                              std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row);
        if (size.ws_row < kScreenRows) {
            problem += "; for 25 rows make the window taller (in tmux, turn the status line off with "
                       "'tmux set status off' or use a taller window)";
        }
        return problem;
    }
    return {};
}

std::string terminalKindProblem(const TerminalCapabilities& capabilities) {
    if (capabilities.addressable) return {};
    return "zentilo: the terminal type '" + capabilities.name +
           "' (TERM) cannot place the cursor; run zentilo in a terminal that can (xterm, tmux, GNU screen, "
           "the Linux console) with TERM naming it";
}

TerminalSize terminalSize() {
    winsize size{};
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {kScreenColumns, kScreenRows};
    }
    return {size.ws_col, size.ws_row};
}

}  // namespace zentilo
