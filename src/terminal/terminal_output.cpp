#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "terminal/signal_flags.h"

namespace zentilo {
namespace {

// How long output may take once the program ends on a signal: plenty for a
// working terminal, little enough that one that reads nothing cannot keep the
// program from ending.
constexpr int kEndingOutputMs = 200;

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

void writeToTerminal(const char* bytes, std::size_t count) {
    // Once the program ends on a signal the output is made non-blocking, so
    // that only the deadline decides how long it may take.
    const auto start = std::chrono::steady_clock::now();
    int blockingFlags = -1;
    while (count > 0) {
        if (signal_flags::ending() && blockingFlags < 0) {
            blockingFlags = fcntl(kOutputFd, F_GETFL);
            if (blockingFlags >= 0) fcntl(kOutputFd, F_SETFL, blockingFlags | O_NONBLOCK);
        }
        ssize_t written = write(kOutputFd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            int wait = 100;
            if (signal_flags::ending()) {
                wait = gSignalReach.hungUp ? 0 : millisecondsLeft(start + std::chrono::milliseconds(kEndingOutputMs));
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
