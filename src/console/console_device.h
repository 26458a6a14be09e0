#pragma once
// Where the screen model is shown and keys come from: the real terminal, or a
// scripted keyboard in the tests.
#include <csignal>
#include <cstdint>

#include "console/screen_model.h"

namespace zentilo {

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // Brings what the user sees up to date with the model. Called before every
    // wait and at exit.
    virtual void present(ScreenModel& model) = 0;
    // The same before a look at the keyboard or a delay of 0, which do not
    // wait: a device that shows frames at a pace of its own may show this
    // model later, at the latest at the next present or wait. By default
    // it presents.
    virtual void presentSoon(ScreenModel& model) { present(model); }
    // True when readKey would return at once; consumes nothing.
    virtual bool keyWaiting() = 0;
    // Waits for a key code and consumes it.
    virtual std::uint8_t readKey() = 0;
    // Waits the given milliseconds.
    virtual void delay(int milliseconds) = 0;
    // Waits until a key code is waiting or the milliseconds have passed.
    virtual void waitForKey(int milliseconds) = 0;

    // Ctrl-Break: set (by a signal handler, where the device is a terminal)
    // when the user asks to break; the console acts on it at its next key
    // read or write and clears it. Devices stop waiting while it is set.
    bool breakRequested() const { return breakFlag() != 0; }
    void clearBreak() { breakFlag() = 0; }

protected:
    // The flag this device's break arrives in, instead of its own.
    void useBreakFlag(volatile std::sig_atomic_t& flag) { externalBreakFlag_ = &flag; }
    void requestOwnBreak() { ownBreakFlag_ = 1; }

private:
    volatile std::sig_atomic_t& breakFlag() const {
        return externalBreakFlag_ != nullptr ? *externalBreakFlag_ : ownBreakFlag_;
    }

    mutable volatile std::sig_atomic_t ownBreakFlag_ = 0;
    volatile std::sig_atomic_t* externalBreakFlag_ = nullptr;
};

}  // namespace zentilo
