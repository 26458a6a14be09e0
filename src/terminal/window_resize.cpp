#include "terminal/window_resize.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "terminal/terminal_output.h"

namespace zentilo {

std::string resizeRequest(TerminalSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

bool askForScreenSize(TerminalSize now, int waitMs) {
    const TerminalSize wanted{std::max(now.columns, kScreenColumns), std::max(now.rows, kScreenRows)};
    const std::string request = resizeRequest(wanted);
    writeToTerminal(request.data(), request.size());
    // The new size shows in the window size the terminal reports; looked at
    // often enough that a terminal that grows at once is not kept waiting.
    constexpr auto kLookEvery = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const TerminalSize size = terminalSize();
        if (size.columns >= kScreenColumns && size.rows >= kScreenRows) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLookEvery);
    }
}

}  // namespace zentilo
