/*
 * Rebuilds the program's objects for each test and drives its main loop from queued keys. The loop
 * has no natural end in a test, so running out of script is what normally returns control.
 */
#include "support/program_fixture.h"

#include "console/cp437_text.h"
#include "program/main_program.h"

namespace zentilo::testing {

void ProgramTest::SetUp() {
    keyboard = ScriptedKeyboard{};
    console = Console(keyboard);
    game = Game{};
    menu = MenuState{};
    quitConfirmed = false;
    // Drops any file calls the last case handed in.
    files = &systemFiles;
    saves = MemorySaveStore{};
    onDisk_ = false;
    console.start();
}

SaveStore& ProgramTest::saveStore() {
    if (!onDisk_) return saves;
    // Made again each time, on the calls the test has handed in by now.
    diskSaves_.emplace(*files);
    return *diskSaves_;
}

void ProgramTest::startUp() { zentilo::startUp(game, console); }

void ProgramTest::runKeys(std::initializer_list<std::uint8_t> codes) {
    keyboard.queueKeys(codes);
    runQueuedKeys();
}

void ProgramTest::runQueuedKeys() {
    // Running out of keys is the normal end and is swallowed here. A ProgramExit goes on to the
    // caller. Once quitConfirmed is set, later calls run no pass.
    try {
        stopOnFailedFileOperation(console, [&] {
            while (!quitConfirmed) quitConfirmed = runMainLoopPass(game, menu, console, programFiles());
        });
    } catch (const ScriptExhausted&) {
    }
}

void ProgramTest::runMenuItem(int item, const std::vector<std::uint8_t>& codes) {
    menu.choice = item;
    keyboard.queueKeys({kEnter});
    for (auto code : codes) keyboard.queueKeys({code});
    runQueuedKeys();
}

std::string ProgramTest::textAt(int column, int row, int length) const {
    std::string text;
    // Does not run on to the next row, so the whole stretch must lie within this one.
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(cell(column + i, row).ch));
    return text;
}

std::string cp(std::string_view utf8) { return cp437Text(utf8); }

}  // namespace zentilo::testing
