#pragma once
// A console device inside the benchmark: the screen goes through the
// program's own renderer, set up as the program sets it up on an 80 x 25
// terminal, and the bytes are counted per present (and written to a file
// descriptor when one is given); keys come from a script.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "terminal/terminal_renderer.h"

namespace zentilo::bench {

// Thrown when the program waits for a key after the script ran out.
struct ScriptEnded {};

class CountingDevice : public ConsoleDevice {
public:
    // outputFd < 0: the bytes are only counted.
    explicit CountingDevice(int outputFd = -1);

    void queueKeys(const std::string& codes) { keys_.insert(keys_.end(), codes.begin(), codes.end()); }
    // keyWaiting answers false this many times before it looks at the keys.
    void answerNoKeyFor(long polls) { noKeyPolls_ = polls; }

    // The byte count of every present that sent something, in order, and
    // the screen each showed.
    const std::vector<std::size_t>& presents() const { return presents_; }
    const std::vector<ScreenModel>& screens() const { return screens_; }
    void keepScreens(bool on) { keepScreens_ = on; }

    void present(ScreenModel& model) override;
    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void delay(int) override {}
    void waitForKey(int) override {}

private:
    TerminalRenderer renderer_;
    std::string output_;
    int outputFd_;
    std::deque<char> keys_;
    long noKeyPolls_ = 0;
    std::vector<std::size_t> presents_;
    std::vector<ScreenModel> screens_;
    bool keepScreens_ = false;
};

}  // namespace zentilo::bench
