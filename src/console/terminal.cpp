#include "console/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <poll.h>

#include "console/console.h"
#include "console/screen_model.h"

namespace zentilo {
namespace {

termios gSavedModes;
bool gRawModeOn = false;

// Leaves the terminal's colours at their defaults and its cursor visible.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h";

void onInterrupt(int) { requestBreak(); }

void installBreakHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a key wait is interrupted so the break shows at once.
    sigaction(SIGINT, &action, nullptr);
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
    termios raw = gSavedModes;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(kInputFd, TCSADRAIN, &raw) != 0) return;
    gRawModeOn = true;
    installBreakHandler();
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
    if (!gRawModeOn) return;
    writeToTerminal(kResetSequence, sizeof kResetSequence - 1);
    tcsetattr(kInputFd, TCSADRAIN, &gSavedModes);
    gRawModeOn = false;
}

void writeToTerminal(const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(kOutputFd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{kOutputFd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (!(written < 0 && errno == EINTR)) {
            return;  // the terminal is gone; nothing more can be shown
        }
    }
}

}  // namespace zentilo
