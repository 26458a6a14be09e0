#pragma once
// Where the screen model is shown and keys come from: the real terminal, or a
// scripted keyboard in the tests.
#include <cstdint>

#include "console/screen_model.h"

namespace zentilo {

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // Brings what the user sees up to date with the model. Called before every
    // wait and at exit.
    virtual void present(ScreenModel& model) = 0;
    // True when readKey would return at once; consumes nothing.
    virtual bool keyWaiting() = 0;
    // Waits for a key code and consumes it.
    virtual std::uint8_t readKey() = 0;
    // Waits the given milliseconds.
    virtual void delay(int milliseconds) = 0;
    // Waits until a key code is waiting or the milliseconds have passed.
    virtual void waitForKey(int milliseconds) = 0;
};

}  // namespace zentilo
