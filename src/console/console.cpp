/*
 * Carries out writes on the screen model and hands waiting to the device. Written text stays in
 * the model until a flush or presentSoon passes it on. Writes and key reads check for a break
 * first, and breakNow turns one into a ProgramExit.
 */
#include "console/console.h"

#include <string>

#include "console/program_exit.h"

namespace zentilo {

void Console::breakNow() {
    // Cleared first, or the next checkBreak would throw again.
    device_->clearBreak();
    model_.writeChar('^');
    model_.writeChar('C');
    model_.writeLineEnd();
    flush();
    throw ProgramExit{255};
}

void Console::start() {
    // A break that came before the program started has nothing to stop.
    device_->clearBreak();
    model_.setBackground(0);
    model_.setTextColour(7);
    model_.moveCursor(1, 1);
}

void Console::clearScreen() {
    checkBreak();
    model_.clear();
}

void Console::writeText(std::string_view cp437Bytes) {
    checkBreak();
    for (char ch : cp437Bytes) model_.writeChar(static_cast<std::uint8_t>(ch));
}

void Console::writeNumber(long value) { writeText(std::to_string(value)); }

void Console::writeLineEnd() {
    checkBreak();
    model_.writeLineEnd();
}

bool Console::keyWaiting() {
    checkBreak();
    device_->presentSoon(model_);
    return device_->keyWaiting();
}

std::uint8_t Console::readKeyCode() {
    checkBreak();
    flush();
    std::uint8_t code = device_->readKey();
    // A break also ends the device's wait, so the code may be no real key; this throws before it
    // is returned.
    checkBreak();
    return code;
}

void Console::delayMs(int milliseconds) {
    if (milliseconds <= 0) {
        device_->presentSoon(model_);
        return;
    }
    flush();
    device_->delay(milliseconds);
}

void Console::waitForKeyMs(int milliseconds) {
    flush();
    device_->waitForKey(milliseconds);
}

}  // namespace zentilo
