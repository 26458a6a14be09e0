#pragma once
// Raw mode for the terminal, and putting the terminal back as it was on every
// way out: an end, a stop and a crash.

#include "terminal/terminal_profile.h"

namespace zentilo {

// Raw mode for as long as it lives: no echo, no line editing, no CR/NL
// translation, Ctrl-C still a signal (it becomes Ctrl-Break). While it lives
// the signal handlers are in place, and where the profile has a cursor shape
// (Ss/Se) the cursor is the PC's blinking underline: the terminal gets its
// own shape back on every way out, and while the program is stopped.
class TerminalSession {
public:
    TerminalSession() : TerminalSession(TerminalProfile{}) {}
    explicit TerminalSession(const TerminalProfile& profile);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Resets the colours, shows the cursor, gives the terminal its cursor
    // shape and restores the saved modes.
    void restore();
};

// Ctrl-Z: restores the terminal, parks its cursor below the picture, stops
// the process and, once it is continued, puts raw mode back. The screen must
// then be repainted.
void suspendTerminal();
// After a stop by someone else: raw mode again (the shell may have changed
// the modes meanwhile).
void resumeTerminal();

// For the crash handler: the saved modes back and the colours reset, with
// async-signal-safe calls only.
void restoreTerminalAfterCrash();

}  // namespace zentilo
