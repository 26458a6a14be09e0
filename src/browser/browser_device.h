#pragma once
// The console device in a web page: the terminal renderer's bytes go to the
// page's terminal emulator, and what that sends for keys comes back through
// the key decoder. Every wait hands the browser its turn, so the page keeps
// drawing and taking keys, and waiting costs no processor time.
#include <cstdint>
#include <string>

#include "console/console_device.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_renderer.h"

namespace zentilo {

class BrowserDevice : public ConsoleDevice {
public:
    BrowserDevice();

    // Notes the model to show; it is drawn when the program next waits or
    // gives the page its turn, so a busy loop draws once per turn and not
    // once per change.
    void present(ScreenModel& model) override;
    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void delay(int milliseconds) override;
    void waitForKey(int milliseconds) override;

    // Draws what present noted, now.
    void draw();
    // Waits for any input and throws it away, with all that came before it.
    void waitForAnyInput();

    // Busy work (the loop at delay 0) gives the page its turn at least this
    // often, so a key stops it at once and the page keeps drawing.
    static constexpr double kTurnEveryMs = 12.0;

private:
    // Moves the input that has come into the decoder; Ctrl-C becomes a break.
    void takeInput();
    // Draws, then gives the browser its turn until input comes or the time
    // is up (-1: until input).
    void giveTurn(int milliseconds);

    KeyDecoder decoder_;
    TerminalRenderer renderer_;
    std::string output_;
    ScreenModel* shown_ = nullptr;
    bool dirty_ = false;
    double lastTurn_ = 0;
};

}  // namespace zentilo
