#pragma once
// The text console: an 80 x 25 colour screen and a keyboard read one key code
// at a time. Every operation works on the one screen model; the device shows
// it and supplies the keys.
#include <cstdint>
#include <string_view>

#include "console/console_device.h"
#include "console/screen_model.h"

namespace zentilo {

// The model and the device in use. Tests swap in a scripted device and a
// fresh model.
ScreenModel& screen();
void setConsoleDevice(ConsoleDevice* device);
ConsoleDevice* consoleDevice();

// Makes the console ready: current colours light grey on black, cursor at the
// top left. What the screen shows stays until the first clearScreen.
void startConsole();

void clearScreen();
void moveCursor(int column, int row);
int cursorRow();
int cursorColumn();
void setTextColour(int colour);
void setBackground(int colour);
void dimText();
void brightText();
void writeChar(std::uint8_t ch);
void writeText(std::string_view cp437Bytes);
void writeNumber(long value);
void writeLineEnd();

bool keyWaiting();
std::uint8_t readKeyCode();
void delayMs(int milliseconds);
// Waits for a key for up to the given time, consuming nothing; returns at once
// when a key is already waiting.
void waitForKeyMs(int milliseconds);

// Brings the device up to date with the model (also done before every wait).
void flushConsole();

// Ctrl-Break: requestBreak may be called from a signal handler; the break
// takes effect at the next key read or write, which writes "^C" and a line
// end and ends the program with status 255.
void requestBreak();
// True while a break waits to take effect; devices stop waiting when it is.
bool breakRequested();

}  // namespace zentilo
