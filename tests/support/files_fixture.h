#pragma once
// The program fixture working in a scratch directory, its save set the one
// on the disk there, for tests of the commands through the system's file
// calls (or a test's own), with a way to see a stop's exit status.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "support/scratch_directory.h"
#include "support/program_fixture.h"

namespace zentilo::testing {

class FilesTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the step as the program runs its work, so that a failed file
    // operation in it writes its "Runtime error" line on the console and
    // stops; the exit status of a stop, -1 when the step returned.
    int exitStatusOf(const std::function<void()>& step);
    // Queues the keys and runs main-loop passes as runKeys does; the exit
    // status of a stop, or -1 when there was none.
    int runKeysToStop(std::initializer_list<std::uint8_t> codes);

    // The screen's characters read on from (column, row) as the cursor runs,
    // over the ends of rows.
    std::string textFrom(int column, int row, int length) const;

    std::unique_ptr<ScratchDirectory> dir;
};

}  // namespace zentilo::testing
