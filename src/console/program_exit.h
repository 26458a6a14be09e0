#pragma once
// Thrown to end the program: it unwinds to main, which restores the terminal
// in one place and exits with the status.
namespace zentilo {

struct ProgramExit {
    int status;
};

}  // namespace zentilo
