#include "terminal/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal/signal_flags.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"

namespace zentilo {
namespace {

termios gSavedModes;
termios gRawModes;
// Read by the crash handler, so a plain flag of a signal-safe type.
volatile std::sig_atomic_t gRawModeOn = 0;

// Leaves the terminal's colours at their defaults and its cursor visible.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";
// Before a stop: the cursor to a fresh line at the bottom, where the shell
// writes its messages, below the picture rather than over it.
constexpr char kParkForShell[] = "\x1b[999;1H\r\n";

void setModes(const termios& modes, int when) {
    while (tcsetattr(kInputFd, when, &modes) != 0 && errno == EINTR) {
    }
}

void leaveRawMode(bool parkCursor) {
    if (!gRawModeOn) return;
    writeToTerminal(kResetSequence, sizeof kResetSequence - 1);
    if (parkCursor) writeToTerminal(kParkForShell, sizeof kParkForShell - 1);
    // Ending on a signal the terminal may not drain; Linux has already
    // processed what was written, so changing the modes at once loses nothing.
    setModes(gSavedModes, signal_flags::ending() ? TCSANOW : TCSADRAIN);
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

}  // namespace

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
    installSignalHandlers();
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() { leaveRawMode(false); }

void suspendTerminal() {
    bool wasRaw = gRawModeOn != 0;
    leaveRawMode(true);
    stopProcess(stopSignal());
    // Here once continued.
    signal_flags::continued = 0;
    if (wasRaw) enterRawMode();
}

void resumeTerminal() {
    if (gRawModeOn) enterRawMode();
}

// The output is made non-blocking for the one write, so that a terminal that
// reads nothing cannot hold a dying program, and put back as it was for the
// shell that shares it.
void restoreTerminalAfterCrash() {
    if (!gRawModeOn) return;
    int flags = fcntl(kOutputFd, F_GETFL);
    if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags | O_NONBLOCK);
    if (write(kOutputFd, kResetSequence, sizeof kResetSequence - 1) < 0) {
        // Nothing more can be done for the terminal.
    }
    if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags);
    tcsetattr(kInputFd, TCSANOW, &gSavedModes);
}

}  // namespace zentilo
