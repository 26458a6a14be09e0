#pragma once
// The signals that change the terminal's life: Ctrl-C (Ctrl-Break), the
// signals that end the program, stop and continue, resize, and crashes.
#include <signal.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace zentilo {

// The actions the handlers replaced, to be put back when the session ends,
// and the handlers' own stack for a crash that is a stack overflow.
struct SignalActions {
    static constexpr std::size_t kRoom = 96;
    std::array<int, kRoom> signals{};
    std::array<struct sigaction, kRoom> previous{};
    std::size_t count = 0;
    stack_t previousStack{};
    bool stackSet = false;
    alignas(16) char crashStack[64 * 1024];
};

// Puts the handlers in place, keeping what they replace (the terminal
// context, terminal_context.h, does it for a run and owns the wake pipe). The handlers only
// note (signal_flags.h); the device acts where the program waits, so that
// the terminal is restored in one place and never from inside a handler. A
// crash is the one exception: it cannot wait, so its handler restores the
// terminal from the published record (restore_record.h) and dies of the
// signal. SIGPIPE is ignored: a write to a closed pipe fails with EPIPE
// instead, as any failed write. Every other signal whose default ends the
// process ends it as SIGTERM does, with the terminal restored, SIGXFSZ too
// (the save ignores it while it writes, and puts this action back after).
void installSignalHandlers(SignalActions& actions);
// The actions from before installSignalHandlers() back.
void restoreSignalActions(SignalActions& actions);

// What the handlers have noted since the last takeSignals().
struct TerminalSignals {
    int endSignal = 0;       // a signal that ends the program: end with 128 + it
    bool stop = false;       // Ctrl-Z
    bool continued = false;  // SIGCONT after a stop that was not ours
    bool resized = false;    // SIGWINCH
};
// The wake pipe is drained on the way.
TerminalSignals takeSignals();

// Stops the process with the signal (SIGTSTP with its default action for
// the stop, or SIGSTOP) and returns once it is continued.
void stopProcess(int signal);

}  // namespace zentilo
