#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "console/console.h"
#include "console/screen_model.h"

namespace zentilo {
namespace {

termios gSavedModes;
termios gRawModes;
// Read by the crash handler, so a plain flag of a signal-safe type.
volatile std::sig_atomic_t gRawModeOn = 0;

volatile std::sig_atomic_t gEndSignal = 0;
volatile std::sig_atomic_t gHungUp = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gResized = 0;

// The self-pipe: a handler writes a byte, the device's poll sees it. gWoken
// spares the busy loop a system call per check while no signal has come.
int gWakePipe[2] = {-1, -1};
volatile std::sig_atomic_t gWoken = 0;

// Leaves the terminal's colours at their defaults and its cursor visible.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";
// Before a stop: the cursor to a fresh line at the bottom, where the shell
// writes its messages, below the picture rather than over it.
constexpr char kParkForShell[] = "\x1b[999;1H\r\n";

// How long output may take once the program ends on a signal: plenty for a
// working terminal, little enough that one that reads nothing cannot keep the
// program from ending.
constexpr int kEndingOutputMs = 200;

// Room for the crash handler when the crash is a stack overflow.
alignas(16) char gCrashStack[64 * 1024];

void setModes(const termios& modes, int when) {
    while (tcsetattr(kInputFd, when, &modes) != 0 && errno == EINTR) {
    }
}

void wake() {
    int savedErrno = errno;
    char byte = 0;
    gWoken = 1;
    if (gWakePipe[1] >= 0 && write(gWakePipe[1], &byte, 1) < 0) {
        // A full pipe already wakes the device.
    }
    errno = savedErrno;
}

void onInterrupt(int) {
    requestBreak();
    wake();
}

void onEnd(int signal) {
    if (signal == SIGHUP) gHungUp = 1;
    if (gEndSignal == 0) gEndSignal = signal;
    wake();
}

void onStop(int) {
    gStopRequested = 1;
    wake();
}

void onContinue(int) {
    gContinued = 1;
    wake();
}

void onResize(int) {
    gResized = 1;
    wake();
}

// Only async-signal-safe calls: the program's state cannot be trusted here.
// The output is made non-blocking for the one write, so that a terminal that
// reads nothing cannot hold a dying program, and put back as it was for the
// shell that shares it.
void onCrash(int signal) {
    if (gRawModeOn) {
        int flags = fcntl(kOutputFd, F_GETFL);
        if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags | O_NONBLOCK);
        if (write(kOutputFd, kResetSequence, sizeof kResetSequence - 1) < 0) {
            // Nothing more can be done for the terminal.
        }
        if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags);
        tcsetattr(kInputFd, TCSANOW, &gSavedModes);
    }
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
    if (gWakePipe[0] >= 0) return;
    if (pipe(gWakePipe) != 0) {
        gWakePipe[0] = gWakePipe[1] = -1;
        return;
    }
    for (int fd : gWakePipe) {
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

void installHandlers() {
    makeWakePipe();
    handle(SIGINT, onInterrupt);
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) handle(signal, onEnd);
    handle(SIGTSTP, onStop);
    handle(SIGCONT, onContinue);
    handle(SIGWINCH, onResize);
    installCrashHandlers();
}

void leaveRawMode(bool parkCursor) {
    if (!gRawModeOn) return;
    writeToTerminal(kResetSequence, sizeof kResetSequence - 1);
    if (parkCursor) writeToTerminal(kParkForShell, sizeof kParkForShell - 1);
    // Ending on a signal the terminal may not drain; Linux has already
    // processed what was written, so changing the modes at once loses nothing.
    bool ending = gEndSignal != 0 || gHungUp != 0;
    setModes(gSavedModes, ending ? TCSANOW : TCSADRAIN);
    gRawModeOn = 0;
}

void enterRawMode() {
    setModes(gRawModes, TCSADRAIN);
    gRawModeOn = 1;
}

// A shell's job is stopped by SIGTSTP, which the shell reports as a stop from
// the keyboard. The kernel drops that signal's default action in an orphaned
// process group (the parent outside the session, as with setsid or a program
// run in a pty of its own), where only SIGSTOP stops.
int stopSignal() {
    pid_t parent = getppid();
    bool shellJob = getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
    return shellJob ? SIGTSTP : SIGSTOP;
}

bool outputMayWait() { return gEndSignal == 0 && gHungUp == 0; }

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::string terminalProblem() {
    if (!isatty(kInputFd) || !isatty(kOutputFd)) {
        return "zentilo: needs a terminal on standard input and output";
    }
    winsize size{};
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0 &&
        (size.ws_col < kScreenColumns || size.ws_row < kScreenRows)) {
        return "zentilo: needs a terminal of at least 80 x 25, this one is " +
               std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row);
    }
    return {};
}

TerminalSession::TerminalSession() {
    if (tcgetattr(kInputFd, &gSavedModes) != 0) return;
    gRawModes = gSavedModes;
    gRawModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    gRawModes.c_oflag &= ~OPOST;
    gRawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    gRawModes.c_lflag |= ISIG;
    gRawModes.c_cflag &= ~(CSIZE | PARENB);
    gRawModes.c_cflag |= CS8;
    gRawModes.c_cc[VMIN] = 1;
    gRawModes.c_cc[VTIME] = 0;
    if (tcsetattr(kInputFd, TCSADRAIN, &gRawModes) != 0) return;
    gRawModeOn = 1;
    installHandlers();
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() { leaveRawMode(false); }

TerminalSignals takeSignals() {
    if (!gWoken) return {};
    gWoken = 0;
    // Drain first: a signal noted after this leaves its byte for the next poll.
    char bytes[64];
    while (gWakePipe[0] >= 0 && read(gWakePipe[0], bytes, sizeof bytes) > 0) {
    }
    TerminalSignals noted;
    noted.endSignal = gEndSignal;
    noted.stop = gStopRequested != 0;
    noted.continued = gContinued != 0;
    noted.resized = gResized != 0;
    gStopRequested = 0;
    gContinued = 0;
    gResized = 0;
    return noted;
}

int signalWakeFd() { return gWakePipe[0]; }

void suspendTerminal() {
    bool wasRaw = gRawModeOn != 0;
    leaveRawMode(true);
    int signal = stopSignal();
    if (signal == SIGTSTP) handle(SIGTSTP, SIG_DFL);
    raise(signal);
    // Here once continued.
    if (signal == SIGTSTP) handle(SIGTSTP, onStop);
    gContinued = 0;
    if (wasRaw) enterRawMode();
}

void resumeTerminal() {
    if (gRawModeOn) enterRawMode();
}

TerminalSize terminalSize() {
    winsize size{};
    if (ioctl(kOutputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {kScreenColumns, kScreenRows};
    }
    return {size.ws_col, size.ws_row};
}

void writeToTerminal(const char* bytes, std::size_t count) {
    // Once the program ends on a signal the output is made non-blocking, so
    // that only the deadline decides how long it may take.
    const auto start = std::chrono::steady_clock::now();
    int blockingFlags = -1;
    while (count > 0) {
        if (!outputMayWait() && blockingFlags < 0) {
            blockingFlags = fcntl(kOutputFd, F_GETFL);
            if (blockingFlags >= 0) fcntl(kOutputFd, F_SETFL, blockingFlags | O_NONBLOCK);
        }
        ssize_t written = write(kOutputFd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            int wait = 100;
            if (!outputMayWait()) {
                wait = gHungUp ? 0 : millisecondsLeft(start + std::chrono::milliseconds(kEndingOutputMs));
                if (wait == 0) break;
            }
            pollfd out{kOutputFd, POLLOUT, 0};
            poll(&out, 1, wait);
        } else if (!(written < 0 && errno == EINTR)) {
            break;  // the terminal is gone; nothing more can be shown
        }
    }
    if (blockingFlags >= 0) fcntl(kOutputFd, F_SETFL, blockingFlags);
}

}  // namespace zentilo
