#include "terminal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "terminal/restore_record.h"
#include "terminal/signal_flags.h"

namespace zentilo {
namespace {

void wake() {
    int savedErrno = errno;
    char byte = 0;
    gSignalReach.woken = 1;
    if (gSignalReach.wakePipe[1] >= 0 && write(gSignalReach.wakePipe[1], &byte, 1) < 0) {
        // A full pipe already wakes the device.
    }
    errno = savedErrno;
}

void onInterrupt(int) {
    gSignalReach.interrupted = 1;
    wake();
}

void onEnd(int signal) {
    if (signal == SIGHUP) gSignalReach.hungUp = 1;
    if (gSignalReach.endSignal == 0) gSignalReach.endSignal = signal;
    wake();
}

void onStop(int) {
    gSignalReach.stopRequested = 1;
    wake();
}

void onContinue(int) {
    gSignalReach.continued = 1;
    wake();
}

void onResize(int) {
    gSignalReach.resized = 1;
    wake();
}

// Only async-signal-safe calls: the program's state cannot be trusted here.
void onCrash(int signal) {
    if (RestoreRecord* record = publishedRestoreRecord()) restoreFromRecordInHandler(*record);
    // The handler was reset to the default on entry (SA_RESETHAND): once this
    // returns, the raised signal ends the process as the crash would have.
    raise(signal);
}

// The signals whose default action ends the process, besides Ctrl-C, the
// crashes and SIGPIPE: each ends the program as SIGTERM does. The save
// ignores SIGXFSZ while it writes (a file too large is a failed write there)
// and puts this action back after.
constexpr int kEndSignals[] = {
    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

void handle(SignalActions& actions, int signal, void (*handler)(int), int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait is interrupted, so the program acts at once.
    action.sa_flags = flags;
    if (actions.count < SignalActions::kRoom &&
        sigaction(signal, &action, &actions.previous[actions.count]) == 0) {
        actions.signals[actions.count++] = signal;
    }
}

void installCrashHandlers(SignalActions& actions) {
    stack_t crashStack{};
    crashStack.ss_sp = actions.crashStack;
    crashStack.ss_size = sizeof actions.crashStack;
    actions.stackSet = sigaltstack(&crashStack, &actions.previousStack) == 0;
    for (int signal : kCrashSignals) handle(actions, signal, onCrash, SA_RESETHAND | SA_ONSTACK);
}

}  // namespace

void installSignalHandlers(SignalActions& actions) {
    handle(actions, SIGINT, onInterrupt);
    for (int signal : kEndSignals) handle(actions, signal, onEnd);
#if defined(SIGRTMIN) && !defined(__EMSCRIPTEN__)
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(actions, signal, onEnd);
#endif
    handle(actions, SIGPIPE, SIG_IGN);
    handle(actions, SIGTSTP, onStop);
    handle(actions, SIGCONT, onContinue);
    handle(actions, SIGWINCH, onResize);
    installCrashHandlers(actions);
}

void restoreSignalActions(SignalActions& actions) {
    while (actions.count > 0) {
        --actions.count;
        sigaction(actions.signals[actions.count], &actions.previous[actions.count], nullptr);
    }
    if (actions.stackSet) {
        // The old stack back, or none; the crash stack is about to go.
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack((actions.previousStack.ss_flags & SS_DISABLE) != 0 ? &none : &actions.previousStack, nullptr);
        actions.stackSet = false;
    }
}

TerminalSignals takeSignals() {
    if (!gSignalReach.woken) return {};
    gSignalReach.woken = 0;
    // Drain first: a signal noted after this leaves its byte for the next poll.
    char bytes[64];
    while (gSignalReach.wakePipe[0] >= 0 && read(gSignalReach.wakePipe[0], bytes, sizeof bytes) > 0) {
    }
    TerminalSignals noted;
    noted.endSignal = gSignalReach.endSignal;
    noted.stop = gSignalReach.stopRequested != 0;
    noted.continued = gSignalReach.continued != 0;
    noted.resized = gSignalReach.resized != 0;
    gSignalReach.stopRequested = 0;
    gSignalReach.continued = 0;
    gSignalReach.resized = 0;
    return noted;
}

void stopProcess(int signal) {
    if (signal == SIGTSTP) {
        struct sigaction byDefault {}, ours {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGTSTP, &byDefault, &ours);
        raise(signal);
        sigaction(SIGTSTP, &ours, nullptr);
        return;
    }
    raise(signal);
}

}  // namespace zentilo
