#include "terminal/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "terminal/signal_flags.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"

namespace zentilo {
namespace {

termios gSavedModes;
termios gRawModes;
// Read by the crash handler, so a plain flag of a signal-safe type.
volatile std::sig_atomic_t gRawModeOn = 0;

// Leaves the terminal's colours at their defaults, its cursor visible and in
// its own shape. Made once at start, so that the crash handler only writes it.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";
char gLeaveSequence[256];
std::size_t gLeaveLength = 0;
// Sets the program's cursor shape.
char gEnterSequence[64];
std::size_t gEnterLength = 0;

void keep(char* buffer, std::size_t room, std::size_t& length, const std::string& bytes) {
    length = bytes.size() < room ? bytes.size() : 0;  // a description that long is no terminal's
    for (std::size_t i = 0; i < length; ++i) buffer[i] = bytes[i];
}
// Before a stop: the cursor to a fresh line at the bottom, where the shell
// writes its messages, below the picture rather than over it.
constexpr char kParkForShell[] = "\x1b[999;1H\r\n";

void setModes(const termios& modes, int when) {
    while (tcsetattr(kInputFd, when, &modes) != 0 && errno == EINTR) {
    }
}

void leaveRawMode(bool parkCursor) {
    if (!gRawModeOn) return;
    writeToTerminal(gLeaveSequence, gLeaveLength);
    if (parkCursor) writeToTerminal(kParkForShell, sizeof kParkForShell - 1);
    // Ending on a signal the terminal may not drain; Linux has already
    // processed what was written, so changing the modes at once loses nothing.
    setModes(gSavedModes, signal_flags::ending() ? TCSANOW : TCSADRAIN);
    gRawModeOn = 0;
}

void enterRawMode() {
    setModes(gRawModes, TCSADRAIN);
    gRawModeOn = 1;
    if (gEnterLength > 0) writeToTerminal(gEnterSequence, gEnterLength);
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

TerminalSession::TerminalSession(const TerminalProfile& profile) {
    const TerminalCapabilities& capabilities = profile.capabilities;
    std::string leave = kResetSequence;
    if (capabilities.hasLineDrawing()) leave += capabilities.lineDrawingOff;
    leave += capabilities.cursorShapeOff;
    keep(gLeaveSequence, sizeof gLeaveSequence, gLeaveLength, leave);
    keep(gEnterSequence, sizeof gEnterSequence, gEnterLength,
         capabilities.cursorShapeOff.empty() ? std::string() : capabilities.cursorShapeOn);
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
    if (gEnterLength > 0) writeToTerminal(gEnterSequence, gEnterLength);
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
    if (write(kOutputFd, gLeaveSequence, gLeaveLength) < 0) {
        // Nothing more can be done for the terminal.
    }
    if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags);
    tcsetattr(kInputFd, TCSANOW, &gSavedModes);
}

}  // namespace zentilo
