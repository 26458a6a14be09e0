#pragma once
// Whether the terminal can be used, and its size.
#include <optional>
#include <string>

#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"

namespace zentilo {

// Empty when the program can draw on a terminal of this description;
// otherwise a message saying why not (it cannot place the cursor: dumb,
// hardcopy and generic types).
std::string terminalKindProblem(const TerminalCapabilities& capabilities);

// Empty when standard input and output are a terminal of at least 80 x 25;
// otherwise a message saying what is needed.
std::string terminalProblem();

// Empty when the program can start on the terminal; otherwise why not. A
// window smaller than the screen is first asked once to grow to it
// (window_resize.h), unless the program runs inside GNU screen or tmux;
// when it grew, grownFrom holds its own size, to be asked back at the end;
// when it did not, the message says how to let xterm grow.
std::string startProblem(const TerminalProfile& profile, const TerminalSetting& setting,
                         std::optional<TerminalSize>& grownFrom);

}  // namespace zentilo
