#include "terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "console/program_exit.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_output.h"

namespace zentilo {
namespace {

using Clock = std::chrono::steady_clock;

// A display's refresh: more frames than this are never seen.
constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 60);

// The terminal takes output now, without a write blocking.
bool outputWouldTake() {
    pollfd out{kOutputFd, POLLOUT, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0;
}

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TerminalDevice::TerminalDevice(const TerminalProfile& profile, TerminalContext& context, TerminalSession* session)
    : profile_(profile), context_(context), session_(session), decoder_(profile.input) {
    useBreakFlag(context_.interruptFlag());
    if (session_ != nullptr) {
        frameBegin_ = session_->frameBegin();
        frameEnd_ = session_->frameEnd();
        const std::string typedAhead = session_->takeTypedAhead();
        decoder_.feed(reinterpret_cast<const unsigned char*>(typedAhead.data()), typedAhead.size());
    }
    fitToTerminal();
}

void TerminalDevice::fitToTerminal() { renderer_ = TerminalRenderer(profile_, terminalSize()); }

void TerminalDevice::present(ScreenModel& model) {
    shown_ = &model;
    // Bracketed where the terminal shows a frame whole: never half drawn.
    output_ = frameBegin_;
    renderer_.render(model, output_);
    if (output_.size() == frameBegin_.size()) return;
    output_ += frameEnd_;
    writeToTerminal(output_.data(), output_.size());
    nextFrame_ = Clock::now() + kFrameInterval;
}

void TerminalDevice::presentSoon(ScreenModel& model) {
    shown_ = &model;
    if (Clock::now() < nextFrame_ || !outputWouldTake()) return;
    present(model);
}

bool TerminalDevice::readAvailable(int timeoutMs) {
    // A signal noted while the program was busy counts before the wait; one
    // that comes during it wakes the poll through the signal pipe.
    actOnSignals();
    pollfd fds[2] = {{kInputFd, POLLIN, 0}, {context_.wakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 || (fds[1].revents & POLLIN) != 0) actOnSignals();
    if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
    unsigned char bytes[256];
    ssize_t count = read(kInputFd, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed(bytes, static_cast<std::size_t>(count));
        return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: nothing can be read any more, which is a
        // hang-up whether or not its signal has come (or comes at all). A
        // signal noted first says how the program ends.
        actOnSignals();
        context_.noteHangUp();
        throw ProgramExit{128 + SIGHUP};
    }
    return false;
}

void TerminalDevice::actOnSignals() {
    TerminalSignals noted = context_.takeSignals();
    if (noted.endSignal != 0) throw ProgramExit{128 + noted.endSignal};
    if (session_ != nullptr && noted.stop) {
        session_->suspend();
    } else if (session_ != nullptr && noted.continued) {
        session_->resume();
    }
    if (noted.stop || noted.continued || noted.resized) repaintAll();
}

void TerminalDevice::repaintAll() {
    // After a stop the shell has moved the cursor and reset the colours, and
    // after a resize the terminal may have rewrapped: nothing the renderer
    // believes of the terminal holds.
    fitToTerminal();
    if (shown_ != nullptr) present(*shown_);
}

void TerminalDevice::pumpInput(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (!decoder_.hasKey() && !breakRequested()) {
        if (decoder_.hasPending()) {
            if (!readWithin(kEscapeWaitMs)) decoder_.expirePending();
            continue;
        }
        int wait = timeoutMs < 0 ? -1 : millisecondsUntil(deadline);
        if (!readAvailable(wait) && timeoutMs >= 0 && millisecondsUntil(deadline) == 0) return;
    }
}

bool TerminalDevice::readWithin(int milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!breakRequested()) {
        int left = millisecondsUntil(deadline);
        if (readAvailable(left)) return true;
        if (left == 0) return false;
    }
    return false;
}

bool TerminalDevice::keyWaiting() {
    // With a key typed ahead the input is not read, so a signal noted since
    // is acted on here: a busy program that only asks whether a key waits
    // still ends on SIGTERM.
    actOnSignals();
    pumpInput(0);
    return decoder_.hasKey();
}

std::uint8_t TerminalDevice::readKey() {
    pumpInput(-1);
    return decoder_.hasKey() ? decoder_.takeKey() : 0;
}

void TerminalDevice::delay(int milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!breakRequested()) {
        actOnSignals();
        int left = millisecondsUntil(deadline);
        if (left == 0) return;
        // Sleeps; a signal cuts it short through the signal pipe.
        pollfd wake{context_.wakeFd(), POLLIN, 0};
        poll(&wake, 1, left);
    }
}

void TerminalDevice::waitForKey(int milliseconds) { pumpInput(milliseconds); }

}  // namespace zentilo
