#pragma once
// What the signal handlers note, for the terminal backend to act on where the
// program waits. A handler has no context to write into, so these are
// globals; each is a plain flag of a signal-safe type. Beside them the only
// other global is the pointer to the terminal session's restore record
// (restore_record.h), which the crash handler reads.
#include <csignal>

namespace zentilo::signal_flags {

extern volatile std::sig_atomic_t interrupted;    // Ctrl-C, taken as Ctrl-Break
extern volatile std::sig_atomic_t endSignal;      // the first signal that ends the program
extern volatile std::sig_atomic_t hungUp;         // the terminal may be gone
extern volatile std::sig_atomic_t stopRequested;  // Ctrl-Z
extern volatile std::sig_atomic_t continued;      // SIGCONT
extern volatile std::sig_atomic_t resized;        // SIGWINCH
// Set with every note, so a busy program checks a flag, not the pipe.
extern volatile std::sig_atomic_t woken;
// The self-pipe: a handler writes a byte, the device's poll sees it.
extern int wakePipe[2];

// Once the program ends on a signal its output may not wait for long.
inline bool ending() { return endSignal != 0 || hungUp != 0; }

}  // namespace zentilo::signal_flags
