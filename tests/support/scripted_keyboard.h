#pragma once
// A console device for tests: keys come from a script, waits take no time and
// are only counted, and presenting the screen is a no-op (tests read the model).
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

#include "console/console_device.h"

namespace zentilo::testing {

// Thrown when the program waits for a key after the script has run out.
struct ScriptExhausted {};

class ScriptedKeyboard : public ConsoleDevice {
public:
    void queueKeys(std::initializer_list<std::uint8_t> codes);
    // Each byte of the text as one key code.
    void queueText(std::string_view text);
    // A key that arrives only after keyWaiting has said "no key" the given
    // number of times (so a loop runs that many passes before seeing it).
    void queueKeyAfterPolls(std::uint8_t code, int polls);
    bool empty() const { return keys_.empty(); }
    // Ctrl-Break, as the terminal's Ctrl-C gives it.
    void requestBreak() { requestOwnBreak(); }
    std::size_t pending() const { return keys_.size(); }

    void present(ScreenModel&) override { ++presents; }
    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void delay(int milliseconds) override;
    void waitForKey(int milliseconds) override;

    int presents = 0;
    int delays = 0;
    long totalDelayMs = 0;
    long totalKeyWaitMs = 0;
    // With no key left, this many "no key" answers in a row end the script,
    // so that a loop waiting for a key cannot run for ever.
    int idlePollLimit = 10000;

private:
    struct Key {
        std::uint8_t code;
        int pollsBefore;
    };
    std::deque<Key> keys_;
    int idlePolls_ = 0;
};

}  // namespace zentilo::testing
