#pragma once
// A fresh world, default settings and a fresh screen model on a scripted
// keyboard for every test, with helpers to run the program and read the screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/program_exit.h"
#include "support/scripted_keyboard.h"

namespace zentilo::testing {

// Key codes as the console delivers them.
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kExtended = 0;  // the first code of an arrow key
constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up paint, as the program does it before its main loop.
    void startUp();
    // Queues the keys, then runs main-loop passes until the script runs out
    // or the user quits.
    void runKeys(std::initializer_list<std::uint8_t> codes);
    // Runs main-loop passes on whatever is queued.
    void runQueuedKeys();
    // Highlights a menu item, runs it with Enter and types the codes into it;
    // a screen the codes do not leave is still open afterwards, waiting.
    void runMenuItem(int item, const std::vector<std::uint8_t>& codes);

    const Cell& cell(int column, int row) const { return screen().at(column, row); }
    // The characters of a row from a column on, as code page 437 bytes.
    std::string textAt(int column, int row, int length) const;

    ScriptedKeyboard keyboard;
};

// A UTF-8 text as the screen holds it.
std::string cp(std::string_view utf8);

}  // namespace zentilo::testing
