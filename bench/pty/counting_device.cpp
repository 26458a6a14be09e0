/*
 * Renders each present into one reused buffer, records its size, and answers key requests from the
 * script.
 */
#include "counting_device.h"

#include <unistd.h>

#include "terminal/terminal_renderer.h"

namespace zentilo::bench {

CountingDevice::CountingDevice(int outputFd) : outputFd_(outputFd) {}

void CountingDevice::present(ScreenModel& model) {
    output_.clear();
    renderer_.render(model, output_);
    if (output_.empty()) return;
    presents_.push_back(output_.size());
    // Kept only for presents that sent something, so screens() and presents() share indices if
    // keeping was on from the start.
    if (keepScreens_) screens_.push_back(model);
    if (outputFd_ >= 0 && write(outputFd_, output_.data(), output_.size()) < 0) {
        // Only counted then.
    }
}

bool CountingDevice::keyWaiting() {
    if (noKeyPolls_ > 0) {
        --noKeyPolls_;
        return false;
    }
    return !keys_.empty();
}

std::uint8_t CountingDevice::readKey() {
    // Throwing instead of waiting lets a caller leave an endless main loop.
    if (keys_.empty()) throw ScriptEnded{};
    char key = keys_.front();
    keys_.pop_front();
    return static_cast<std::uint8_t>(key);
}

}  // namespace zentilo::bench
