#pragma once
// What the signal handlers reach. A handler has no context to be handed, so
// this one struct is the program's only global state, and holds nothing a
// handler does not need: the flags the handlers set for the terminal
// backend to act on where the program waits (each a plain flag of a
// signal-safe type), the self-pipe through which they wake the device's
// poll, and the terminal context's restore record (restore_record.h),
// which the crash handler puts the terminal back from. The terminal context
// (terminal_context.h) is what makes, claims and gives back each of them for
// a run, and what the program reads the notes through; only the handlers and
// the output's deadline while the program ends read them here.
#include <atomic>
#include <csignal>

namespace zentilo {

struct RestoreRecord;

struct SignalReach {
    volatile std::sig_atomic_t interrupted = 0;    // Ctrl-C, taken as Ctrl-Break
    volatile std::sig_atomic_t endSignal = 0;      // the first signal that ends the program
    volatile std::sig_atomic_t hungUp = 0;         // the terminal may be gone
    volatile std::sig_atomic_t stopRequested = 0;  // Ctrl-Z
    volatile std::sig_atomic_t continued = 0;      // SIGCONT
    volatile std::sig_atomic_t resized = 0;        // SIGWINCH
    // Set with every note, so a busy program checks a flag, not the pipe.
    volatile std::sig_atomic_t woken = 0;
    // The self-pipe: a handler writes a byte, the device's poll sees it.
    int wakePipe[2] = {-1, -1};
    // The one context's record, claimed by compare-and-swap; a lock-free
    // atomic pointer is safe to read in a handler.
    std::atomic<RestoreRecord*> restoreRecord{nullptr};
};
static_assert(std::atomic<RestoreRecord*>::is_always_lock_free);

extern SignalReach gSignalReach;

namespace signal_flags {

// Once the program ends on a signal its output may not wait for long.
inline bool ending() { return gSignalReach.endSignal != 0 || gSignalReach.hungUp != 0; }

}  // namespace signal_flags
}  // namespace zentilo
