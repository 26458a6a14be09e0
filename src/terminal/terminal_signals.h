#pragma once
// The signals that change the terminal's life: Ctrl-C (Ctrl-Break), the end
// signals, stop and continue, resize, and crashes.
#include <csignal>

namespace zentilo {

// Puts the handlers in place. The handlers only note (signal_flags.h); the
// device acts where the program waits, so that the terminal is restored in
// one place and never from inside a handler (a crash is the one exception:
// it cannot wait).
void installSignalHandlers();

// What the handlers have noted since the last takeSignals().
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

// Ctrl-C's flag, which the terminal's console device hands the console.
volatile std::sig_atomic_t& interruptFlag();

// Stops the process with the signal (SIGTSTP with its default action for
// the stop, or SIGSTOP) and returns once it is continued.
void stopProcess(int signal);

}  // namespace zentilo
