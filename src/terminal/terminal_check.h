#pragma once
// Whether the terminal can be used, and its size.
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

// The window's size; 80 x 25 when the terminal does not say.
TerminalSize terminalSize();

}  // namespace zentilo
