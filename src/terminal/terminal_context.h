#pragma once
// The terminal layer's hold on the process for one run: the signal
// dispositions it changes, the self-pipe the handlers wake the device
// through, the record the crash handler puts the terminal back from, and
// the handlers' notes as the program sees them. Made once per run and
// handed down; each thing it takes it gives back when it ends.
#include <csignal>
#include <memory>

#include "terminal/restore_record.h"
#include "terminal/terminal_signals.h"

namespace zentilo {

class TerminalContext {
public:
    // Registers the context by compare-and-swap where the handlers reach it
    // (signal_flags.h), so a second one while this lives is refused
    // (std::logic_error) instead of silently taking over its record, its
    // pipe and its handlers. Makes the wake pipe.
    TerminalContext();
    // Gives back whatever is still held: the actions from before the
    // handlers, the record's place, the pipe.
    ~TerminalContext();
    TerminalContext(const TerminalContext&) = delete;
    TerminalContext& operator=(const TerminalContext&) = delete;

    // The handlers in place (terminal_signals.h), keeping what they replace;
    // and those actions back. Each once; giving back twice does nothing.
    void installHandlers();
    void restoreHandlers();

    // The record the crash handler reads, handed to one session at a time,
    // blank: a second session while one holds it is refused
    // (std::logic_error), as it would put back the wrong terminal.
    RestoreRecord& claimRecord();
    void releaseRecord();
    const RestoreRecord& record() const { return record_; }

    // What the handlers have noted since the last takeSignals().
    TerminalSignals takeSignals();
    // Becomes readable when a signal has been noted: polled beside the
    // input, so a signal that comes just before a wait still ends the wait.
    int wakeFd() const;
    // Ctrl-C's flag, which the terminal's console device hands the console.
    volatile std::sig_atomic_t& interruptFlag();
    // A signal that ends the program has come (0: none).
    int endSignal() const;
    // The program is ending on a signal: its output may not wait for long.
    bool ending() const;
    // The terminal is gone: output must not wait for it.
    void noteHangUp();
    // A stop of our own was continued: its SIGCONT is no one else's.
    void forgetContinue();

private:
    RestoreRecord record_;
    // Large (the crash handler's stack is in it), so kept off the caller's.
    std::unique_ptr<SignalActions> actions_;
    bool installed_ = false;
    bool recordClaimed_ = false;
};

}  // namespace zentilo
