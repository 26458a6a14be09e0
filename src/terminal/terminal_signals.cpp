#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "terminal/signal_flags.h"
#include "terminal/terminal_modes.h"

namespace zentilo {
namespace {

using namespace signal_flags;

// Room for the crash handler when the crash is a stack overflow.
alignas(16) char gCrashStack[64 * 1024];

void wake() {
    int savedErrno = errno;
    char byte = 0;
    woken = 1;
    if (wakePipe[1] >= 0 && write(wakePipe[1], &byte, 1) < 0) {
        // A full pipe already wakes the device.
    }
    errno = savedErrno;
}

void onInterrupt(int) {
    interrupted = 1;
    wake();
}

void onEnd(int signal) {
    if (signal == SIGHUP) hungUp = 1;
    if (endSignal == 0) endSignal = signal;
    wake();
}

void onStop(int) {
    stopRequested = 1;
    wake();
}

void onContinue(int) {
    continued = 1;
    wake();
}

void onResize(int) {
    resized = 1;
    wake();
}

// Only async-signal-safe calls: the program's state cannot be trusted here.
void onCrash(int signal) {
    restoreTerminalAfterCrash();
    // The handler was reset to the default on entry (SA_RESETHAND): once this
    // returns, the raised signal ends the process as the crash would have.
    raise(signal);
}

void handle(int signal, void (*handler)(int), int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait is interrupted, so the program acts at once.
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void makeWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

void installCrashHandlers() {
    stack_t crashStack{};
    crashStack.ss_sp = gCrashStack;
    crashStack.ss_size = sizeof gCrashStack;
    sigaltstack(&crashStack, nullptr);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        handle(signal, onCrash, SA_RESETHAND | SA_ONSTACK);
    }
}

}  // namespace

void installSignalHandlers() {
    makeWakePipe();
    handle(SIGINT, onInterrupt);
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) handle(signal, onEnd);
    handle(SIGTSTP, onStop);
    handle(SIGCONT, onContinue);
    handle(SIGWINCH, onResize);
    installCrashHandlers();
}

TerminalSignals takeSignals() {
    if (!woken) return {};
    woken = 0;
    // Drain first: a signal noted after this leaves its byte for the next poll.
    char bytes[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
    TerminalSignals noted;
    noted.endSignal = endSignal;
    noted.stop = stopRequested != 0;
    noted.continued = continued != 0;
    noted.resized = resized != 0;
    stopRequested = 0;
    continued = 0;
    resized = 0;
    return noted;
}

int signalWakeFd() { return wakePipe[0]; }

volatile std::sig_atomic_t& interruptFlag() { return interrupted; }

void stopProcess(int signal) {
    if (signal == SIGTSTP) handle(SIGTSTP, SIG_DFL);
    raise(signal);
    if (signal == SIGTSTP) handle(SIGTSTP, onStop);
}

}  // namespace zentilo
