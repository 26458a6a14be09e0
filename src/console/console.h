#pragma once
// The text console: an 80 x 25 colour screen and a keyboard read one key code
// at a time. Every operation works on the console's screen model; its device
// shows the model and supplies the keys.
#include <cstdint>
#include <string_view>

#include "console/colour.h"
#include "console/console_device.h"
#include "console/screen_model.h"

namespace zentilo {

class Console {
public:
    explicit Console(ConsoleDevice& device) : device_(&device) {}

    ScreenModel& model() { return model_; }
    const ScreenModel& model() const { return model_; }

    // Makes the console ready: current colours light grey on black, cursor at
    // the top left. What the screen shows stays until the first clearScreen.
    void start();

    void clearScreen();
    void moveCursor(int column, int row) { model_.moveCursor(column, row); }
    int cursorRow() const { return model_.cursorRow(); }
    int cursorColumn() const { return model_.cursorColumn(); }
    void setTextColour(Colour colour) { model_.setTextColour(colourNumber(colour)); }
    void setBlinkingTextColour(Colour colour) { model_.setTextColour(colourNumber(colour) + kBlinkFlag); }
    void setBackground(Colour colour) { model_.setBackground(colourNumber(colour)); }
    // The text colour without its intensity: white becomes light grey.
    void dimText() { model_.dimText(); }
    void writeChar(std::uint8_t ch) {
        checkBreak();
        model_.writeChar(ch);
    }
    void writeText(std::string_view cp437Bytes);
    void writeNumber(long value);
    void writeLineEnd();

    bool keyWaiting();
    std::uint8_t readKeyCode();
    void delayMs(int milliseconds);
    // Waits for a key for up to the given time, consuming nothing; returns at
    // once when a key is already waiting.
    void waitForKeyMs(int milliseconds);

    // Brings the device up to date with the model (also done before every wait).
    void flush() { device_->present(model_); }

private:
    // Added to a text colour, the screen model's colour blinks.
    static constexpr int kBlinkFlag = 16;

    // Ctrl-Break since the last check: "^C" and a line end at the cursor, and
    // the program ends with status 255.
    void checkBreak() {
        if (device_->breakRequested()) breakNow();
    }
    [[noreturn]] void breakNow();

    ScreenModel model_;
    ConsoleDevice* device_;
};

}  // namespace zentilo
