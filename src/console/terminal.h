#pragma once
// The real terminal: checking that it can be used, raw mode, putting it back
// as it was on every way out, and the signals that change its life (end,
// stop and continue, resize, hang-up, crash).
#include <cstddef>
#include <string>

namespace zentilo {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

// Empty when standard input and output are a terminal of at least 80 x 25;
// otherwise a one-line message saying what is needed.
std::string terminalProblem();

// Raw mode for as long as it lives: no echo, no line editing, no CR/NL
// translation, Ctrl-C still a signal (it becomes Ctrl-Break). While it lives
// the signal handlers below are in place.
class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Resets the colours, shows the cursor and restores the saved modes.
    void restore();
};

// What the signal handlers have noted since the last takeSignals(). The
// handlers only note; the device acts where the program waits, so that the
// terminal is restored in one place and never from inside a handler (a crash
// is the one exception: it cannot wait).
struct TerminalSignals {
    int endSignal = 0;       // SIGTERM, SIGHUP or SIGQUIT: end with 128 + it
    bool stop = false;       // Ctrl-Z
    bool continued = false;  // SIGCONT after a stop that was not ours
    bool resized = false;    // SIGWINCH
};
TerminalSignals takeSignals();

// Becomes readable when a signal has been noted: polled beside the input, so
// a signal that comes just before a wait still ends the wait.
int signalWakeFd();

// Ctrl-Z: restores the terminal, stops the process and, once it is
// continued, puts raw mode back. The screen must then be repainted.
void suspendTerminal();
// After a stop by someone else: raw mode again (the shell may have changed
// the modes meanwhile).
void resumeTerminal();

struct TerminalSize {
    int columns;
    int rows;
};
// The window's size; 80 x 25 when the terminal does not say.
TerminalSize terminalSize();

// Writes all bytes to the terminal, retrying after interruptions. Once the
// program is ending on a signal the output gets only a short while, and
// after a hang-up it never waits: the terminal may be gone.
void writeToTerminal(const char* bytes, std::size_t count);

}  // namespace zentilo
