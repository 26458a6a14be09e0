// Rescue sets: a game kept aside byte for byte, the newest 20 kept, and a
// save that keeps the set it replaces, so that swapping twice gives back
// what was there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/io_failure.h"
#include "savefiles/rescue_sets.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "support/fake_file_calls.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The generation also picks the one cell set to 5, so 42 marks cell 42 and 300 marks cell 300, and
// sets of different generations can be told apart by their field as well as their counter. The
// generation must not be negative, as the cast would turn a negative remainder into a huge index,
// and it must fit in 16 bits.
SaveBytes setWith(int generation) {
    Game game;
    initWorld(game);
    setDefaultSettings(game.settings);
    game.liveField.cells[static_cast<std::size_t>(generation % 990)] = 5;
    game.state.generation = static_cast<std::int16_t>(generation);
    return saveBytesOf(game);
}

// Reads the three files in the order SaveBytes holds them, so the result compares directly with
// saveBytesOf. The subdirectory is relative to the scratch directory, which is why callers pass a
// kept set's path through fs::relative first.
SaveBytes bytesIn(const ScratchDirectory& dir, const std::string& under = "") {
    const std::string prefix = under.empty() ? "" : under + "/";
    return {dir.readFile(prefix + kSettingsFileName), dir.readFile(prefix + kFieldFileName),
            dir.readFile(prefix + kCounterFileName)};
}

class RescueSets : public ::testing::Test {
protected:
    ScratchDirectory dir;  // entered: the current directory
    // Built from dir, so it must stay declared after it: members are initialised in that order.
    std::string root = (dir.path() / "state/zentilo/rescue").string();
    FileCalls calls;
};

TEST_F(RescueSets, KeepsTheBytesAndSaysWhenWhereAndWhy) {
    const SaveBytes bytes = setWith(42);
    const std::string kept = keepRescueSet(bytes, "Ctrl-C", calls, root);
    EXPECT_EQ(fs::path(kept).parent_path(), fs::path(root));
    const std::string name = fs::path(kept).filename().string();
    EXPECT_EQ(bytesIn(dir, fs::relative(kept, dir.path()).string()), bytes);
    // The mask drops the set-ID and sticky bits; the rest must be exactly 0700, so a single group
    // or other bit fails.
    EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all) << "the player's alone";

    const auto sets = listRescueSets(calls, root);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, name);
    EXPECT_EQ(sets[0].generation, 42);
    EXPECT_EQ(sets[0].ending, "Ctrl-C");
    EXPECT_EQ(fs::path(sets[0].startedIn), fs::current_path());
    EXPECT_TRUE(sets[0].made.ends_with(" UTC")) << sets[0].made;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kept)) names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"zensave.cnf", "zensave.fld", "zensave.gnr", "zentilo.rescue"}))
        << "nothing of the save's own left beside them";
}

// A run killed between the set and its note leaves a set without
// zentilo.rescue: its files and its name still say what it is.
TEST_F(RescueSets, ASetWithoutItsNoteIsListedFromItsFilesAndName) {
    // 300 needs both bytes of the counter: the low byte alone would read as 44.
    const std::string kept = keepRescueSet(setWith(300), "Ctrl-C", calls, root);
    fs::remove(fs::path(kept) / kRescueAboutName);
    const auto sets = listRescueSets(calls, root);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].generation, 300);
    const std::string name = sets[0].name;
    // Position 8 is the T between date and time and is skipped: 20200101T000003Z-1 gives
    // 2020-01-01 00:00:03 UTC.
    EXPECT_EQ(sets[0].made, name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " +
                                name.substr(9, 2) + ":" + name.substr(11, 2) + ":" + name.substr(13, 2) + " UTC");
}

TEST_F(RescueSets, TheTwentyFirstRemovesTheOldest) {
    // Older sets, as earlier runs left them (their names begin with the time).
    for (int i = 0; i < 20; ++i) {
        // Numbers 0 to 9 give 20200101T000000Z-1 to 20200101T000009Z-1, and 10 to 19 the same
        // times on 20200102, so the order of the names is the order of age.
        const std::string name = "2020010" + std::to_string(1 + i / 10) + "T00000" + std::to_string(i % 10) + "Z-1";
        fs::create_directories(fs::path(root) / name);
        // One file and no note: even so incomplete a set has to count towards the twenty.
        dir.writeFile("state/zentilo/rescue/" + name + "/zensave.cnf", "old");
    }
    fs::create_directories(fs::path(root) / "not-a-rescue-set");
    keepRescueSet(setWith(7), "signal 15", calls, root);
    const auto sets = listRescueSets(calls, root);
    // Nineteen of the old sets and the new one.
    ASSERT_EQ(sets.size(), 20u);
    EXPECT_EQ(sets.front().generation, 7) << "newest first";
    EXPECT_FALSE(fs::exists(fs::path(root) / "20200101T000000Z-1")) << "the oldest went";
    EXPECT_TRUE(fs::exists(fs::path(root) / "20200101T000001Z-1"));
    EXPECT_TRUE(fs::exists(fs::path(root) / "not-a-rescue-set")) << "only rescue sets are counted or removed";
}

TEST_F(RescueSets, ASaveKeepsTheSetItReplacesSoThatTwiceSwapsBack) {
    const SaveBytes here = setWith(1), rescued = setWith(2);
    PosixSaveStore(calls).replace(here);
    const std::string first = saveKeepingOld(rescued, ".", "replaced", calls, root);
    EXPECT_EQ(bytesIn(dir), rescued);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(bytesIn(dir, fs::relative(first, dir.path()).string()), here) << "the old set kept";

    // Counted with the first swap's set already kept, so the one more expected at the end is the
    // second swap's alone.
    const auto sets = listRescueSets(calls, root);
    const std::string second = saveKeepingOld(here, ".", "replaced", calls, root);
    EXPECT_EQ(bytesIn(dir), here) << "swapped back";
    EXPECT_EQ(bytesIn(dir, fs::relative(second, dir.path()).string()), rescued);
    // The set in place already equals the one being saved, so nothing is replaced and the path
    // returned is empty.
    EXPECT_EQ(saveKeepingOld(here, ".", "replaced", calls, root), "") << "the same set again keeps nothing new";
    EXPECT_EQ(listRescueSets(calls, root).size(), sets.size() + 1);
}

TEST_F(RescueSets, NoRootOrAnUnwritableOneFailsAsAFileOperation) {
    // The real calls are used here, so the failure has to come from the empty root itself.
    EXPECT_THROW(keepRescueSet(setWith(3), "Ctrl-C", calls, ""), IoFailure);
    FakeFileCalls refusing;
    refusing.add({Call::mkdir, "", EACCES});
    try {
        keepRescueSet(setWith(3), "Ctrl-C", refusing, root);
        // The checks on the failure run only in the handler, so without this a normal return would
        // pass the test.
        ADD_FAILURE() << "kept where no directory could be made";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.code, kAccessDenied);
        EXPECT_EQ(failure.where.file, iofile::rescueDirectory);
    }
}

}  // namespace
}  // namespace zentilo
