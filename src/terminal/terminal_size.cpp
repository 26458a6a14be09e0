/*
 * Asks the kernel for the output terminal's window size afresh on each call.
 */
#include "terminal/terminal_size.h"

#include <sys/ioctl.h>

#include "terminal/terminal_output.h"

namespace zentilo {

TerminalSize terminalSize() {
    winsize size{};
    // One zero discards both values: 0 x 50 gives 80 x 25.
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {kScreenColumns, kScreenRows};
    }
    return {size.ws_col, size.ws_row};
}

}  // namespace zentilo
