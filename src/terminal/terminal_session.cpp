#include "terminal/terminal_session.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal/cursor_style_query.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_output.h"
#include "terminal/window_resize.h"

namespace zentilo {
namespace {

// Leaves the terminal's colours at their defaults and its cursor visible.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";

void setModes(const termios& modes, int when) {
    while (tcsetattr(kInputFd, when, &modes) != 0 && errno == EINTR) {
    }
}

termios rawFrom(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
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

TerminalSession::TerminalSession(TerminalContext& context, const TerminalProfile& profile,
                                 std::optional<TerminalSize> sizeToGiveBack)
    : context_(context), record_(context.claimRecord()) {
    const TerminalCapabilities& capabilities = profile.capabilities;
    const bool hasShape = !capabilities.cursorShapeOn.empty() && !capabilities.cursorShapeOff.empty();
    frameBegin_ = capabilities.synchronizeBegin;
    frameEnd_ = capabilities.synchronizeEnd;
    std::string leave = kResetSequence;
    if (capabilities.hasLineDrawing()) leave += capabilities.lineDrawingOff;
    record_.setLeave(leave);
    if (sizeToGiveBack) record_.setSizeBack(resizeRequest(*sizeToGiveBack));
    if (tcgetattr(kInputFd, &record_.modes) != 0) return;
    record_.haveModes = true;
    rawModes_ = rawFrom(record_.modes);
    if (tcsetattr(kInputFd, TCSADRAIN, &rawModes_) != 0) return;
    record_.active = 1;
    context_.installHandlers();
    if (hasShape) {
        const TerminalAnswers answers = askTerminal(typedAhead_);
        // The shape the player has, to give back exactly that. A terminal
        // that does not say keeps the player's shape: the program sets none.
        if (answers.cursorStyle) {
            enter_ = capabilities.cursorShapeOn;
            record_.setLeave(leave + *answers.cursorStyle);
            writeToTerminal(enter_.data(), enter_.size());
        }
        if (answers.synchronizedOutput && frameBegin_.empty()) {
            frameBegin_ = "\x1b[?2026h";
            frameEnd_ = "\x1b[?2026l";
        }
    }
}

TerminalSession::~TerminalSession() {
    restore();
    context_.releaseRecord();
}

void TerminalSession::restore() {
    if (ended_) return;
    ended_ = true;
    // Ending on a signal the shell's prompt would land on the picture.
    leaveRawMode(context_.endSignal() != 0);
    writeToTerminal(record_.sizeBack, record_.sizeBackLength);
    context_.restoreHandlers();
}

void TerminalSession::leaveRawMode(bool parkCursor) {
    if (!record_.active) return;
    writeToTerminal(record_.leave, record_.leaveLength);
    if (parkCursor) writeToTerminal(kParkForShell, sizeof kParkForShell - 1);
    // Ending on a signal the terminal may not drain; Linux has already
    // processed what was written, so changing the modes at once loses nothing.
    setModes(record_.modes, context_.ending() ? TCSANOW : TCSADRAIN);
    record_.active = 0;
}

void TerminalSession::enterRawMode() {
    setModes(rawModes_, TCSADRAIN);
    record_.active = 1;
    if (!enter_.empty()) writeToTerminal(enter_.data(), enter_.size());
}

void TerminalSession::suspend() {
    const bool wasRaw = record_.active != 0;
    leaveRawMode(true);
    stopProcess(stopSignal());
    // Here once continued.
    context_.forgetContinue();
    if (wasRaw) enterRawMode();
}

void TerminalSession::resume() {
    if (record_.active) enterRawMode();
}

std::string TerminalSession::takeTypedAhead() { return std::move(typedAhead_); }

}  // namespace zentilo
