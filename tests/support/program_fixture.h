#pragma once
// A fresh game and a fresh console on a scripted keyboard for every test,
// with helpers to run the program and read the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/program_exit.h"
#include "files/file_calls.h"
#include "savefiles/memory_save_store.h"
#include "savefiles/posix_save_store.h"
#include "program/menu.h"
#include "sim/world.h"
#include "support/scripted_keyboard.h"

namespace zentilo::testing {

// Key codes as the console delivers them.
constexpr std::uint8_t kEnter = key::enter;
constexpr std::uint8_t kEsc = key::esc;
constexpr std::uint8_t kSpace = key::space;
constexpr std::uint8_t kExtended = key::extended;  // the first code of an arrow key
constexpr std::uint8_t kUp = key::up, kDown = key::down, kLeft = key::left, kRight = key::right;

// The PC palette's numbers, as the screen model holds them.
constexpr std::uint8_t black = 0, blue = 1, cyan = 3, red = 4, brown = 6, lightGrey = 7, darkGrey = 8,
                       lightGreen = 10, lightCyan = 11, yellow = 14, white = 15;
constexpr int kBlinking = 16;  // added to a text colour

class ProgramTest : public ::testing::Test {
protected:
    // Every test, and every case of a table that calls it again, starts on
    // objects of its own: a new keyboard, console and game.
    void SetUp() override;

    // The start-up paint, as the program does it before its main loop.
    void startUp();
    // Queues the keys, then runs main-loop passes until the script runs out
    // or the user quits. A failed file operation stops as in the program.
    void runKeys(std::initializer_list<std::uint8_t> codes);
    // Runs main-loop passes on whatever is queued.
    void runQueuedKeys();
    // Highlights a menu item, runs it with Enter and types the codes into it;
    // a screen the codes do not leave is still open afterwards, waiting.
    void runMenuItem(int item, const std::vector<std::uint8_t>& codes);

    const Cell& cell(int column, int row) const { return console.model().at(column, row); }
    // The characters of a row from a column on, as code page 437 bytes.
    std::string textAt(int column, int row, int length) const;

    ScriptedKeyboard keyboard;
    Console console{keyboard};
    Game game;
    // The main menu's highlight, and whether the user has confirmed quitting.
    MenuState menu;
    bool quitConfirmed = false;
    // The file calls the program makes: the system's, unless a test hands
    // in others.
    FileCalls systemFiles;
    FileCalls* files = &systemFiles;
    // The save set the program reads and writes: the one in memory, or
    // with savesOnDisk the one in the current directory, through *files.
    MemorySaveStore saves;
    void savesOnDisk() { onDisk_ = true; }
    SaveStore& saveStore();
    ProgramFiles programFiles() { return {*files, saveStore()}; }

private:
    bool onDisk_ = false;
    std::optional<PosixSaveStore> diskSaves_;
};

// A UTF-8 text as the screen holds it.
std::string cp(std::string_view utf8);

}  // namespace zentilo::testing
