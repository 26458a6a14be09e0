#pragma once
// The real terminal: checking that it can be used, raw mode, and putting it
// back as it was on every way out.
#include <string>

namespace zentilo {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

// Empty when standard input and output are a terminal of at least 80 x 25;
// otherwise a one-line message saying what is needed.
std::string terminalProblem();

// Raw mode for as long as it lives: no echo, no line editing, no CR/NL
// translation, Ctrl-C still a signal (it becomes Ctrl-Break).
class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Resets the colours, shows the cursor and restores the saved modes.
    void restore();
};

// Writes all bytes to the terminal, retrying after interruptions.
void writeToTerminal(const char* bytes, std::size_t count);

}  // namespace zentilo
