/*
 * Shows the screen model on the terminal and passes typed bytes to the key decoder. The key
 * functions all wait through pumpInput, which calls readAvailable until the decoder has a key, a
 * break is requested or the time runs out; delay sleeps on its own and reads no input.
 */
#include "console/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "console/console.h"
#include "console/program_exit.h"
#include "console/terminal.h"

namespace zentilo {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

void TerminalDevice::present(ScreenModel& model) {
    output_.clear();
    renderer_.render(model, output_);
    if (!output_.empty()) writeToTerminal(output_.data(), output_.size());
}

bool TerminalDevice::readAvailable(int timeoutMs) {
    pollfd in{kInputFd, POLLIN, 0};
    // A timeout and an interrupting signal both come back as false, so pumpInput checks the break
    // flag and the clock again.
    int ready = poll(&in, 1, timeoutMs);
    if (ready <= 0) return false;
    unsigned char bytes[256];
    ssize_t count = read(kInputFd, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed(bytes, static_cast<std::size_t>(count));
        return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: nothing can be read any more.
        throw ProgramExit{1};
    }
    return false;
}

void TerminalDevice::pumpInput(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (!decoder_.hasKey() && !breakRequested()) {
        // While the decoder has input pending, kEscapeWaitMs replaces the caller's timeout, so
        // even keyWaiting can block for that long.
        if (decoder_.hasPending()) {
            if (!readAvailable(kEscapeWaitMs)) decoder_.expirePending();
            continue;
        }
        int wait = timeoutMs < 0 ? -1 : millisecondsUntil(deadline);
        if (!readAvailable(wait) && timeoutMs >= 0 && millisecondsUntil(deadline) == 0) return;
    }
}

bool TerminalDevice::keyWaiting() {
    pumpInput(0);
    return decoder_.hasKey();
}

std::uint8_t TerminalDevice::readKey() {
    pumpInput(-1);
    // A break ends the wait without a key, and the result is then 0.
    return decoder_.hasKey() ? decoder_.takeKey() : 0;
}

void TerminalDevice::delay(int milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!breakRequested()) {
        int left = millisecondsUntil(deadline);
        if (left == 0) return;
        // poll with no descriptors sleeps, and a signal cuts it short.
        poll(nullptr, 0, left);
    }
}

void TerminalDevice::waitForKey(int milliseconds) { pumpInput(milliseconds); }

}  // namespace zentilo
