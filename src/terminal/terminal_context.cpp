/*
 * Holds the process-wide signal state for one run. The constructor claims the record's global
 * place, clears the flags and opens the pipe; the destructor undoes this in reverse. Handlers go
 * in separately through installHandlers(), and a session borrows the record between claimRecord()
 * and releaseRecord().
 */
#include "terminal/terminal_context.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <stdexcept>

#include "terminal/signal_flags.h"

namespace zentilo {
namespace {

// A non-blocking pipe, so a handler's write and the drain never wait.
void makeWakePipe() {
    if (pipe(gSignalReach.wakePipe) != 0) {
        // Without a pipe the run goes on: poll() skips a negative descriptor, and closeWakePipe()
        // does too.
        gSignalReach.wakePipe[0] = gSignalReach.wakePipe[1] = -1;
        return;
    }
    for (int fd : gSignalReach.wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

void closeWakePipe() {
    for (int& fd : gSignalReach.wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace

TerminalContext::TerminalContext() : actions_(std::make_unique<SignalActions>()) {
    RestoreRecord* none = nullptr;
    // Claimed before anything else is touched, so a refused second context leaves the first one's
    // flags and pipe as they were.
    if (!gSignalReach.restoreRecord.compare_exchange_strong(none, &record_)) {
        throw std::logic_error("a terminal context is already running");
    }
    // A run begins with nothing noted.
    for (volatile std::sig_atomic_t* flag :
         {&gSignalReach.interrupted, &gSignalReach.endSignal, &gSignalReach.hungUp, &gSignalReach.stopRequested,
          &gSignalReach.continued, &gSignalReach.resized, &gSignalReach.woken}) {
        *flag = 0;
    }
    makeWakePipe();
}

TerminalContext::~TerminalContext() {
    // The handlers go first, as one running after the pipe is closed could write to a descriptor
    // number since reused.
    restoreHandlers();
    closeWakePipe();
    RestoreRecord* held = &record_;
    gSignalReach.restoreRecord.compare_exchange_strong(held, nullptr);
}

void TerminalContext::installHandlers() {
    if (installed_) return;
    installed_ = true;
    installSignalHandlers(*actions_);
}

void TerminalContext::restoreHandlers() {
    if (!installed_) return;
    installed_ = false;
    restoreSignalActions(*actions_);
}

RestoreRecord& TerminalContext::claimRecord() {
    if (recordClaimed_) throw std::logic_error("a terminal session is already running");
    recordClaimed_ = true;
    // What an earlier session left is no terminal's now.
    record_.active = 0;
    record_.haveModes = false;
    // An empty string sets the length to 0, so the old bytes stay in the array but are not
    // written.
    record_.setLeave({});
    record_.setSizeBack({});
    return record_;
}

void TerminalContext::releaseRecord() {
    record_.active = 0;
    recordClaimed_ = false;
}

// The qualifier is needed: a bare takeSignals() would find this method and recurse.
TerminalSignals TerminalContext::takeSignals() { return zentilo::takeSignals(); }

int TerminalContext::wakeFd() const { return gSignalReach.wakePipe[0]; }

volatile std::sig_atomic_t& TerminalContext::interruptFlag() { return gSignalReach.interrupted; }

int TerminalContext::endSignal() const { return gSignalReach.endSignal; }

bool TerminalContext::ending() const { return signal_flags::ending(); }

void TerminalContext::noteHangUp() { gSignalReach.hungUp = 1; }

void TerminalContext::forgetContinue() { gSignalReach.continued = 0; }

}  // namespace zentilo
