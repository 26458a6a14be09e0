#pragma once
// Thrown to end the program: it unwinds to main, which restores the terminal
// in one place and exits with the status.
#include <string>

namespace zentilo {

struct ProgramExit {
    int status;
    // The line that ended it, where there is one ("Runtime error ...").
    std::string line = {};
};

}  // namespace zentilo
