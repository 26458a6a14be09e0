/*
 * Puts the program fixture on a scratch directory and turns a program stop, which arrives as a
 * ProgramExit exception, into a status the test can compare.
 */
#include "support/files_fixture.h"

#include "console/program_exit.h"
#include "console/screen_model.h"
#include "program/main_program.h"

namespace zentilo::testing {

void FilesTest::SetUp() {
    // Must come before savesOnDisk(), because the base set-up switches back to the saves in
    // memory.
    ProgramTest::SetUp();
    dir.reset();  // a table case may set up again: leave the last directory first
    dir = std::make_unique<ScratchDirectory>();
    savesOnDisk();
}

void FilesTest::TearDown() {
    dir.reset();
    ProgramTest::TearDown();
}

int FilesTest::exitStatusOf(const std::function<void()>& step) {
    try {
        stopOnFailedFileOperation(console, step);
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return -1;
}

int FilesTest::runKeysToStop(std::initializer_list<std::uint8_t> codes) {
    return exitStatusOf([&] { runKeys(codes); });
}

std::string FilesTest::textFrom(int column, int row, int length) const {
    std::string text;
    // Reading stops after the last row of the screen, so the text may be shorter than length.
    for (int i = 0; i < length && row <= kScreenRows; ++i) {
        text.push_back(static_cast<char>(cell(column, row).ch));
        if (++column > kScreenColumns) {
            column = 1;
            ++row;
        }
    }
    return text;
}

}  // namespace zentilo::testing
