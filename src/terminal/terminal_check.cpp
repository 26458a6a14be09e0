/*
 * Decides whether the program can start on this terminal and words the refusal when it cannot. An
 * empty string means yes throughout. startProblem() checks in order of need: a terminal at both
 * ends, a usable cursor, then the size, which it may try to change before measuring again through
 * terminalProblem().
 */
#include "terminal/terminal_check.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/screen_model.h"
#include "terminal/terminal_output.h"
#include "terminal/window_resize.h"

namespace zentilo {
namespace {

bool onTerminal() { return isatty(kInputFd) && isatty(kOutputFd); }

constexpr char kNoTerminal[] = "zentilo: needs a terminal on standard input and output";

constexpr char kResizeRefused[] =
    "; the window did not grow when asked (xterm grows only with its window operations allowed: "
    "'XTerm*allowWindowOps: true' in ~/.Xresources, or start it as 'xterm -xrm \"XTerm*allowWindowOps: true\"'), "
    "so make the window 80 x 25 yourself";

// The window's size when the terminal says it and it is smaller than the
// screen.
std::optional<TerminalSize> tooSmall() {
    winsize size{};
    // A failed query or a width of 0 means the size is unknown, which counts as large enough
    // rather than refusing to start.
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
    if (size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows) return std::nullopt;
    return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace

std::string terminalProblem() {
    if (!onTerminal()) return kNoTerminal;
    const std::optional<TerminalSize> small = tooSmall();
    if (!small) return {};
    std::string problem = "zentilo: needs a terminal of at least 80 x 25, this one is " +
                          std::to_string(small->columns) + " x " + std::to_string(small->rows);
    // At 100 x 24 the advice on rows is added; at 70 x 30 only the width falls short, so the
    // message ends after the size.
    if (small->rows < kScreenRows) {
        problem += "; for 25 rows make the window taller (in tmux, turn the status line off with "
                   "'tmux set status off' or use a taller window)";
    }
    return problem;
}

std::string terminalKindProblem(const TerminalCapabilities& capabilities) {
    if (capabilities.addressable) return {};
    return "zentilo: the terminal type '" + capabilities.name +
           "' (TERM) cannot place the cursor; run zentilo in a terminal that can (xterm, tmux, GNU screen, "
           "the Linux console) with TERM naming it";
}

std::string startProblem(const TerminalProfile& profile, const TerminalSetting& setting,
                         std::optional<TerminalSize>& grownFrom) {
    if (!onTerminal()) return kNoTerminal;
    std::string problem = terminalKindProblem(profile.capabilities);
    if (!problem.empty()) return problem;
    const std::optional<TerminalSize> small = tooSmall();
    // With no small window this call returns an empty string; inside a multiplexer it returns the
    // size message and no resize is requested.
    if (!small || insideMultiplexer(profile.capabilities, setting)) return terminalProblem();
    if (askForScreenSize(*small)) {
        // Holds the size measured before the request. The size is then read afresh, so a window
        // that grew but not far enough still gives a message.
        grownFrom = small;
        return terminalProblem();
    }
    // Stock xterm refuses the request (its window operations are disallowed)
    // without a word; the player learns what to change.
    return terminalProblem() + kResizeRefused;
}

}  // namespace zentilo
