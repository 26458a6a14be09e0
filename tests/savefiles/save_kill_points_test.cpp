// A save killed at every point: stopped as a crash, the OOM killer or a
// power cut would stop it just before each of the save's file calls in turn
// (the fake calls change nothing from that call on, and the descriptors
// close as a dead process's do), in the rename path over an old set and in
// a first save. A load afterwards, on calls of its own, must find exactly
// the old set or exactly the new one, and nothing of the save beside the
// three files; so must it when the load's own repair is killed at each of
// its calls first. The real program killed by a signal mid-save is the
// end-to-end tests' part (save_crash_e2e_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "files/io_failure.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "sim/world.h"
#include "support/fake_file_calls.h"
#include "support/sample_sets.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;

const std::vector<std::string> kSaveFileNames = {"zensave.cnf", "zensave.fld", "zensave.gnr"};
const std::map<std::string, std::string> kOldSet = {
    {"zensave.cnf", kOldSaveBytes[0]},
    {"zensave.fld", kOldSaveBytes[1]},
    {"zensave.gnr", kOldSaveBytes[2]},
};

Game newGame() { return patternedGame(); }

std::map<std::string, std::string> newSet() {
    Game game = newGame();
    return {{"zensave.cnf", settingsRecord(game.settings)},
            {"zensave.fld", fieldRecord(game.liveField)},
            {"zensave.gnr", counterRecord(game.state.generation)}};
}

// Runs the work, killed just before its file call number killAt; true when
// it was killed there, false when it ran to its end first. Whatever it did
// after the kill point changed nothing.
bool killedAt(int killAt, const std::function<void(FileCalls&)>& work, const std::vector<Fault>& faults = {}) {
    FakeFileCalls calls;
    calls.crashBeforeCall = killAt;
    calls.flushesSkipped = true;
    for (const Fault& fault : faults) calls.add(fault);
    try {
        work(calls);
    } catch (const IoFailure&) {
    }
    return calls.crashed();
}

struct Start {
    const char* name;
    bool oldSet;  // false: the first save
};
void PrintTo(const Start& s, std::ostream* out) { *out << s.name; }

class SaveKillPoints : public ::testing::TestWithParam<Start> {
protected:
    void prepare() {
        for (const std::string& name : dir.names()) std::filesystem::remove_all(dir.file(name));
        if (GetParam().oldSet) {
            for (const auto& [name, bytes] : kOldSet) dir.writeFile(name, bytes);
        }
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const std::string& name : dir.names()) found[name] = dir.readFile(name);
        return found;
    }

    // A load here: the set it reads must be one whole set, and the
    // directory must hold nothing but that set afterwards.
    void expectOneWholeSet(const std::string& where) {
        FakeFileCalls calls;
        calls.flushesSkipped = true;
        Game loaded;
        initWorld(loaded);
        bool read = true;
        try {
            PosixSaveStore(calls).load(loaded);
        } catch (const IoFailure& failure) {
            read = false;
            EXPECT_FALSE(GetParam().oldSet) << where << ": the old set would have loaded";
            EXPECT_EQ(failure.code, kFileNotFound) << where;
        }
        const auto now = files();
        if (read) {
            std::map<std::string, std::string> got = {{"zensave.cnf", settingsRecord(loaded.settings)},
                                                      {"zensave.fld", fieldRecord(loaded.liveField)},
                                                      {"zensave.gnr", counterRecord(loaded.state.generation)}};
            EXPECT_TRUE(got == kOldSet || got == newSet()) << where << ": a mixed set was loaded";
            EXPECT_EQ(now, got) << where << ": the directory holds the loaded set and nothing else";
            (got == newSet() ? newSets : oldSets)++;
        } else {
            EXPECT_TRUE(now.empty()) << where << ": nothing may stay of a first save that did not finish";
            ++oldSets;
        }
    }

    ScratchDirectory dir{ScratchDirectory::Enter::yes, ScratchDirectory::Medium::memory};
    int oldSets = 0, newSets = 0;
};

TEST_P(SaveKillPoints, ALoadAfterAKillAtAnyCallFindsTheOldSetOrTheNew) {
    const Game game = newGame();
    auto save = [&](FileCalls& calls) { PosixSaveStore(calls).save(game); };
    int points = 0;
    for (int killAt = 1;; ++killAt) {
        prepare();
        if (!killedAt(killAt, save)) break;
        ++points;
        expectOneWholeSet("killed before save call " + std::to_string(killAt));
        if (HasFailure()) return;
    }
    std::cout << points << " kill points: " << oldSets << " old sets, " << newSets << " new sets\n";
    EXPECT_GT(points, 30) << "every call of the save was a kill point";
    EXPECT_GT(oldSets, 0);
    EXPECT_GT(newSets, 0) << "the kills after the first rename finish the new set";
    prepare();
    FileCalls calls;
    PosixSaveStore(calls).save(game);
    EXPECT_EQ(files(), newSet()) << "the save itself, not killed";
}

// The load repairs what the killed save left; a kill in the middle of that
// repair leaves a state the next load still finishes.
TEST_P(SaveKillPoints, ARepairKilledAtAnyCallIsFinishedByTheNextLoad) {
    const Game game = newGame();
    auto save = [&](FileCalls& calls) { PosixSaveStore(calls).save(game); };
    auto load = [](FileCalls& calls) {
        Game loaded;
        PosixSaveStore(calls).load(loaded);
    };
    int repairPoints = 0;
    for (int killAt = 1;; ++killAt) {
        prepare();
        if (!killedAt(killAt, save)) break;
        for (int repairKill = 1;; ++repairKill) {
            prepare();
            ASSERT_TRUE(killedAt(killAt, save));
            if (!killedAt(repairKill, load)) break;
            ++repairPoints;
            expectOneWholeSet("save killed before call " + std::to_string(killAt) + ", its repair before call " +
                              std::to_string(repairKill));
            if (HasFailure()) return;
        }
    }
    std::cout << repairPoints << " repairs killed: " << oldSets << " old sets, " << newSets << " new sets\n";
    EXPECT_GT(repairPoints, 100);
}

// The third rename fails, so the save puts the set back, and is killed at
// each call of that: the old set still comes back whole.
TEST_P(SaveKillPoints, APutBackKilledAtAnyCallStillGivesTheOldSet) {
    const Game game = newGame();
    const std::vector<Fault> thirdRenameFails = {{Call::rename, "", EXDEV, false, 3}};
    auto save = [&](FileCalls& calls) { PosixSaveStore(calls).save(game); };
    int points = 0;
    for (int killAt = 1;; ++killAt) {
        prepare();
        if (!killedAt(killAt, save, thirdRenameFails)) break;
        ++points;
        expectOneWholeSet("the third rename failed, killed before call " + std::to_string(killAt));
        if (HasFailure()) return;
    }
    std::cout << points << " kill points with the third rename failing: " << oldSets << " old sets, " << newSets
              << " new sets\n";
    EXPECT_GT(points, 40);
    EXPECT_GT(oldSets, 0);
    prepare();
    EXPECT_FALSE(killedAt(0, save, thirdRenameFails));
    const std::map<std::string, std::string> oldSet = GetParam().oldSet ? kOldSet : decltype(kOldSet){};
    EXPECT_EQ(files(), oldSet) << "the put-back ran to its end";
}

// What a killed save left, under the number of a process that runs (1, the
// init process): under the directory's lock no program can be saving there,
// so the load finishes it all the same; where the directory cannot be
// locked, a running process's names are left alone.
TEST_P(SaveKillPoints, LeftoversOfARunningNumberAreFinishedUnderTheLockOnly) {
    const Game game = newGame();
    auto save = [&](FileCalls& calls) { PosixSaveStore(calls).save(game); };
    auto has = [&](const std::string& start, const std::string& end) {
        const auto names = dir.names();
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.starts_with(start) && n.ends_with(end); });
    };
    for (bool locked : {false, true}) {
        // Killed after the first rename: the new set is still to be finished.
        bool between = false;
        for (int killAt = 1; !between; ++killAt) {
            prepare();
            ASSERT_TRUE(killedAt(killAt, save)) << "no kill point between the renames";
            between = !has("zensave.cnf.", ".tmp") && has("zensave.gnr.", ".tmp");
        }
        // The same names under the number 1, the record saying so too.
        for (const std::string& name : dir.names()) {
            if (name.ends_with(".rec")) {
                std::string text = dir.readFile(name);
                const std::string process = "process " + std::to_string(getpid());
                ASSERT_NE(text.find(process), std::string::npos) << text;
                text.replace(text.find(process), process.size(), "process 1");
                dir.writeFile(name, text);
            }
            auto first = name.find('.', std::string("zensave.").size());
            if (first == std::string::npos) continue;
            auto last = name.rfind('.');
            std::filesystem::rename(dir.file(name), dir.file(name.substr(0, first) + ".1" + name.substr(last)));
        }
        const auto leftovers = dir.names();
        FakeFileCalls calls;
        if (!locked) calls.add({Call::flock, "", ENOLCK});
        Game loaded;
        try {
            PosixSaveStore(calls).load(loaded);
        } catch (const IoFailure& failure) {
            // Unlocked, a first save's set is not whole yet.
            EXPECT_FALSE(locked || GetParam().oldSet) << int(failure.code);
        }
        if (locked) {
            EXPECT_EQ(files(), newSet()) << "finished: the new set, alone";
        } else {
            EXPECT_EQ(dir.names(), leftovers) << "a running process's names left alone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, SaveKillPoints,
                         ::testing::Values(Start{"OverAnOldSet", true}, Start{"FirstSave", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
