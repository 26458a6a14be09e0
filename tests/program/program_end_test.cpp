// How a run ends, on the save set in memory: the line and the status of a
// failed Lataa or a failed save, the quit that saves a changed game, and
// whether the game in play is to be kept as a rescue set.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/io_failure.h"
#include "program/program_end.h"
#include "support/program_fixture.h"
#include "support/sample_sets.h"

namespace zentilo {
namespace {

using namespace testing;

// Menu item 1 (one step, which changes the game), and Lataa: up from item
// 1 wraps to 11, then 10 and 9.
const std::vector<std::uint8_t> kStep = {kEnter};
const std::vector<std::uint8_t> kLataa = {kExtended, kUp, kExtended, kUp, kExtended, kUp, kEnter};
const std::vector<std::uint8_t> kQuit = {kEsc, kEsc};

struct EndingCase {
    const char* name;
    std::vector<std::vector<std::uint8_t>> keys;
    bool setThere;                     // the store holds a whole set at the start
    std::optional<IoFailure> failure;  // the store's next operation fails so
    int status;
    const char* line;  // "" for none
    bool saved;        // the store holds the game of the run afterwards
    bool kept;         // the game in play goes to a rescue set
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {
    {"LataaWithNoSet", {kLataa}, false, {}, 2, "Runtime error 002 at 0001:0010.", false, false},
    {"LataaWithNoSetAfterAStep", {kStep, kLataa}, false, {}, 2, "Runtime error 002 at 0001:0010.", false, true},
    {"LataaOfAWholeSetThenQuit", {kLataa, kQuit}, true, {}, 0, "", false, false},
    {"AQuitAfterAStepSaves", {kStep, kQuit}, false, {}, 0, "", true, false},
    {"AQuitWithNothingChangedSavesNothing", {kQuit}, false, {}, 0, "", false, false},
    {"AFailedSaveAtTheQuit", {kStep, kQuit}, true, IoFailure{kDiskWriteError, {iofile::field, iostep::saveWrite}},
     101, "Runtime error 101 at 0002:0023.", false, true},
};

class Endings : public ProgramTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Endings, GiveTheLineTheStatusAndWhatIsKept) {
    const EndingCase& c = GetParam();
    if (c.setThere) saves = MemorySaveStore(saveBytesOf(patternedGame()));
    const auto before = saves.files;
    if (c.failure) saves.failNext(*c.failure);
    for (const auto& keys : c.keys) {
        for (std::uint8_t key : keys) keyboard.queueKeys({key});
    }
    const ProgramEnd end = runProgramToEnd(game, console, programFiles());
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.line, c.line);
    EXPECT_EQ(keepsGame(game, end), c.kept);
    if (c.saved) {
        EXPECT_EQ(saves.read(), std::optional<SaveBytes>(saveBytesOf(game)));
    } else {
        EXPECT_EQ(saves.files, before) << "the set stays as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
