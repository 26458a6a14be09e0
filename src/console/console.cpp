#include "console/console.h"

#include <csignal>
#include <string>

#include "console/program_exit.h"

namespace zentilo {
namespace {

ScreenModel gScreen;
ConsoleDevice* gDevice = nullptr;
volatile std::sig_atomic_t gBreakRequested = 0;

void presentScreen() {
    if (gDevice) gDevice->present(gScreen);
}

// Ends the program if Ctrl-Break was pressed since the last check.
void checkBreak() {
    if (!gBreakRequested) return;
    gBreakRequested = 0;
    gScreen.writeChar('^');
    gScreen.writeChar('C');
    gScreen.writeLineEnd();
    presentScreen();
    throw ProgramExit{255};
}

}  // namespace

ScreenModel& screen() { return gScreen; }
void setConsoleDevice(ConsoleDevice* device) { gDevice = device; }
ConsoleDevice* consoleDevice() { return gDevice; }
void requestBreak() { gBreakRequested = 1; }
bool breakRequested() { return gBreakRequested != 0; }

void startConsole() {
    gBreakRequested = 0;
    gScreen.setBackground(0);
    gScreen.setTextColour(7);
    gScreen.moveCursor(1, 1);
}
void flushConsole() { presentScreen(); }

void clearScreen() {
    checkBreak();
    gScreen.clear();
}

void moveCursor(int column, int row) { gScreen.moveCursor(column, row); }
int cursorRow() { return gScreen.cursorRow(); }
int cursorColumn() { return gScreen.cursorColumn(); }
void setTextColour(int colour) { gScreen.setTextColour(colour); }
void setBackground(int colour) { gScreen.setBackground(colour); }
void dimText() { gScreen.dimText(); }
void brightText() { gScreen.brightText(); }

void writeChar(std::uint8_t ch) {
    checkBreak();
    gScreen.writeChar(ch);
}

void writeText(std::string_view cp437Bytes) {
    checkBreak();
    for (char ch : cp437Bytes) gScreen.writeChar(static_cast<std::uint8_t>(ch));
}

void writeNumber(long value) { writeText(std::to_string(value)); }

void writeLineEnd() {
    checkBreak();
    gScreen.writeLineEnd();
}

bool keyWaiting() {
    checkBreak();
    presentScreen();
    return gDevice->keyWaiting();
}

std::uint8_t readKeyCode() {
    checkBreak();
    presentScreen();
    std::uint8_t code = gDevice->readKey();
    checkBreak();
    return code;
}

void delayMs(int milliseconds) {
    presentScreen();
    if (milliseconds > 0) gDevice->delay(milliseconds);
}

void waitForKeyMs(int milliseconds) {
    presentScreen();
    gDevice->waitForKey(milliseconds);
}

}  // namespace zentilo
