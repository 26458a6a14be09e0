// zentilo run on the command line: where it starts, what it saves, and what
// it refuses.
#include <gtest/gtest.h>

#include "command_call.h"
#include "explore/explore_commands.h"
#include "explore/generated_fields.h"
#include "explore/save_set_directory.h"
#include "savefiles/save_set.h"
#include "sim/generation.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using testing::callCommand;
using testing::linesOf;

class RunCommand : public ::testing::Test {
protected:
    // A new directory for each test, so a run without --generated finds only the set that the test
    // itself wrote.
    testing::ScratchDirectory scratch;
};

TEST_F(RunCommand, StartsFromTheSaveSetAsTheMenusLoadWouldLeaveIt) {
    Game game;
    game.liveField = generatedFields(2).back();
    game.settings.limit1 = 8;
    game.state.generation = 12000;  // shown, and taken, as 0 by the load
    writeSaveSetIn(".", game, "test");
    const testing::CommandResult result = callCommand(kRunCommand, {"run", "--generations", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    // The header line and then generations 0, 1 and 2: the start is listed as well as the two
    // steps.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "generation,level1,level2,level3,level4,level5,changed");
    // The counts add up to the field's 990 cells, and nothing has changed yet at the start.
    EXPECT_EQ(lines[1], "0,610,124,115,124,17,0");
    EXPECT_EQ(lines[2].substr(0, 2), "1,");
    // Limit 8 from the set: the same field with the default limits differs.
    const testing::CommandResult defaults =
        callCommand(kRunCommand, {"run", "--generated", "2", "--generations", "2"});
    // Generation 0 is only counted, not stepped, so the limits cannot show there. They first
    // matter in generation 1, which is why the next line must differ.
    EXPECT_EQ(linesOf(defaults.out)[1], lines[1]);
    EXPECT_NE(linesOf(defaults.out)[2], lines[2]);
}

TEST_F(RunCommand, SavesTheGameWhereTheRunEnded) {
    // The saved set must be the same with and without --summary. The second mode only repeats the
    // count of 5, written with an equals sign.
    for (const char* mode : {"--summary", "--generations=5"}) {
        SCOPED_TRACE(mode);
        std::filesystem::create_directories(scratch.file("out"));
        const testing::CommandResult result = callCommand(
            kRunCommand, {"run", "--generated", "1", "--generations", "5", mode, "--limits", "9,14,18,23",
                            "--join-edges=none", "--count-self=yes", "--save", "out"});
        ASSERT_EQ(result.status, 0) << result.err;
        Game expected;
        expected.liveField = generatedFields(1).back();
        expected.settings = Settings{9, 14, 18, 23, 0, {0, 0}, 1, 0, 0};
        // The expected game is made by single steps, apart from the run that the command does.
        for (int i = 0; i < 5; ++i) stepGeneration(expected);
        EXPECT_EQ(scratch.readFile("out/zensave.cnf"), settingsRecord(expected.settings));
        EXPECT_EQ(scratch.readFile("out/zensave.fld"), fieldRecord(expected.liveField));
        // The counter 5 is stored in two bytes, the low one first. The length is given because the
        // second byte is zero.
        EXPECT_EQ(scratch.readFile("out/zensave.gnr"), std::string("\x05\x00", 2));
        // Without this the second mode could pass on files left by the first.
        std::filesystem::remove_all(scratch.file("out"));
    }
}

TEST_F(RunCommand, RefusesWhatItCannotDo) {
    // Status 1 stands for work that failed, here for want of a save set; a command line that is
    // itself wrong gives 2, as in the cases further down.
    const testing::CommandResult noSet = callCommand(kRunCommand, {"run"});
    EXPECT_EQ(noSet.status, 1);
    EXPECT_EQ(noSet.out, "");
    EXPECT_NE(noSet.err.find("zensave.cnf: file not found"), std::string::npos) << noSet.err;
    // The directory to save in has to exist already, as the run does not create it.
    const testing::CommandResult noDirectory = callCommand(kRunCommand, {"run", "--generated", "1", "--save", "nowhere"});
    EXPECT_EQ(noDirectory.status, 1);
    EXPECT_NE(noDirectory.err.find("cannot write the save set in nowhere"), std::string::npos) << noDirectory.err;
    // Among these are a start named twice, by --generated and by --from, three limits in place of
    // four, and a value of 45 for the last limit.
    const std::vector<std::vector<std::string>> wrong = {
        {"run", "--generated", "0"},          {"run", "--generated", "1", "--from", "."},
        {"run", "--limits", "9,14,18"},       {"run", "--limits", "9,14,18,45"},
        {"run", "--join-edges=diagonal"},     {"run", "--count-self=1"},
        {"run", "--generations", "-1"},       {"run", "again"},
    };
    for (const auto& words : wrong) {
        const testing::CommandResult result = callCommand(kRunCommand, words);
        EXPECT_EQ(result.status, 2) << words.back();
        EXPECT_NE(result.err.find("Try 'zentilo run --help'"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace zentilo
