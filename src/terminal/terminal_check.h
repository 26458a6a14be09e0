#pragma once
// Whether the terminal can be used, and its size.
#include <string>

namespace zentilo {

// Empty when standard input and output are a terminal of at least 80 x 25;
// otherwise a message saying what is needed.
std::string terminalProblem();

struct TerminalSize {
    int columns;
    int rows;
};
// The window's size; 80 x 25 when the terminal does not say.
TerminalSize terminalSize();

}  // namespace zentilo
