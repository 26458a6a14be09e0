// The two save stores side by side: the same set, on the disk and in
// memory, loads the same game or stops at the same code and place, reads
// the same bytes, and a replacement hands the same old set to keep. The
// commands' tests run on the store in memory; this is what lets them.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "files/io_failure.h"
#include "savefiles/memory_save_store.h"
#include "savefiles/posix_save_store.h"
#include "support/sample_sets.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;

using Set = MemorySaveStore::Files;

struct StoreCase {
    const char* name;
    Set set;
};
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

const Set kWhole = {kOldSaveBytes[0], kOldSaveBytes[1], kOldSaveBytes[2]};

const StoreCase kSets[] = {
    {"NoSet", {}},
    {"TheCounterMissing", {kOldSaveBytes[0], kOldSaveBytes[1], std::nullopt}},
    {"TheSettingsMissing", {std::nullopt, kOldSaveBytes[1], kOldSaveBytes[2]}},
    {"AFieldOf989Bytes", {kOldSaveBytes[0], std::string(989, '\x04'), kOldSaveBytes[2]}},
    {"ACounterOfOneByte", {kOldSaveBytes[0], kOldSaveBytes[1], std::string("\x2A")}},
    {"EmptySettings", {std::string(), kOldSaveBytes[1], kOldSaveBytes[2]}},
    {"FilesLongerThanTheirRecords",
     {kOldSaveBytes[0] + "xx", kOldSaveBytes[1] + "yy", kOldSaveBytes[2] + "zz"}},
    {"AWholeSet", kWhole},
};

// What a load came to: the game's records afterwards, and where it stopped.
struct Outcome {
    SaveBytes game;
    std::optional<IoErrorCode> code;
    std::uint16_t file = 0, step = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome loadFrom(SaveStore& store) {
    Game game = patternedGame();
    Outcome outcome;
    try {
        store.load(game);
    } catch (const IoFailure& failure) {
        outcome.code = failure.code;
        outcome.file = failure.where.file;
        outcome.step = failure.where.step;
    }
    outcome.game = saveBytesOf(game);
    return outcome;
}

class SaveStores : public ::testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override {
        const Set& set = GetParam().set;
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (set[i]) dir.writeFile(kSaveFiles[i].name, *set[i]);
        }
        memory.files = set;
    }

    ScratchDirectory dir;
    FileCalls calls;
    PosixSaveStore disk{calls};
    MemorySaveStore memory;
};

TEST_P(SaveStores, LoadAlike) {
    const Outcome fromDisk = loadFrom(disk);
    const Outcome fromMemory = loadFrom(memory);
    EXPECT_EQ(fromMemory.code, fromDisk.code);
    EXPECT_EQ(fromMemory.file, fromDisk.file);
    EXPECT_EQ(fromMemory.step, fromDisk.step);
    EXPECT_TRUE(fromMemory.game == fromDisk.game) << "the same records taken before the stop";
}

TEST_P(SaveStores, ReadAndKeepTheOldSetAlike) {
    EXPECT_EQ(memory.read(), disk.read());
    const SaveBytes next = saveBytesOf(patternedGame());
    std::optional<SaveBytes> keptFromDisk, keptFromMemory;
    disk.replace(next, [&](const SaveBytes& old) { keptFromDisk = old; });
    memory.replace(next, [&](const SaveBytes& old) { keptFromMemory = old; });
    EXPECT_EQ(keptFromMemory, keptFromDisk);
    EXPECT_EQ(memory.read(), std::optional<SaveBytes>(next));
    EXPECT_EQ(disk.read(), std::optional<SaveBytes>(next));
}

INSTANTIATE_TEST_SUITE_P(Sets, SaveStores, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
