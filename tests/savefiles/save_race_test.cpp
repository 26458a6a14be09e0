// Two programs saving different games into one directory at the same
// moment, round after round, and a third loading while they do: every set
// on the disk and every set loaded is one game's whole, never one game's
// field with the other's counter. Each is a process of its own on the
// system's file calls, as two players' programs are.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "files/io_failure.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "sim/world.h"
#include "support/fake_file_calls.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;

constexpr int kRounds = 150;

Game gameOf(CellLevel level, std::int16_t generation, std::uint8_t limit1) {
    Game game;
    initWorld(game);
    setDefaultSettings(game.settings);
    game.settings.limit1 = limit1;
    game.liveField.fill(level);
    game.state.generation = generation;
    return game;
}

// Which of the two games the loaded one is: 1 or 2, 0 when it is mixed.
int whichGame(const Game& game) {
    const Game first = gameOf(2, 111, 3), second = gameOf(4, 222, 7);
    auto same = [&](const Game& other) {
        return settingsRecord(game.settings) == settingsRecord(other.settings) &&
               fieldRecord(game.liveField) == fieldRecord(other.liveField) &&
               game.state.generation == other.state.generation;
    };
    return same(first) ? 1 : same(second) ? 2 : 0;
}

// Runs the work in a process of its own; its exit status.
int inChild(const std::function<int()>& work) {
    pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SaveRace, TwoSavingAndOneLoadingNeverMeetAMixedSet) {
    ScratchDirectory dir;
    {
        FileCalls calls;
        PosixSaveStore(calls).save(gameOf(2, 111, 3));
    }
    auto saver = [](Game game) {
        return [game] {
            FileCalls calls;
            for (int round = 0; round < kRounds; ++round) PosixSaveStore(calls).save(game);
            return 0;
        };
    };
    // The loader counts the mixed sets it meets, and reports how many
    // loads it made, so that the race is seen to have been run.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t loader = fork();
    if (loader == 0) {
        close(pipeEnds[0]);
        FileCalls calls;
        int loads = 0, mixed = 0;
        for (int round = 0; round < kRounds * 2; ++round) {
            Game loaded;
            initWorld(loaded);
            try {
                PosixSaveStore(calls).load(loaded);
            } catch (const IoFailure&) {
                _exit(3);
            }
            ++loads;
            if (whichGame(loaded) == 0) ++mixed;
        }
        int counts[2] = {loads, mixed};
        if (write(pipeEnds[1], counts, sizeof counts) != sizeof counts) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    pid_t first = fork();
    if (first == 0) _exit(saver(gameOf(2, 111, 3))());
    int second = inChild(saver(gameOf(4, 222, 7)));
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(second, 0);
    int counts[2] = {0, -1};
    EXPECT_EQ(read(pipeEnds[0], counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
    close(pipeEnds[0]);
    waitpid(loader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every load found a whole set";
    EXPECT_EQ(counts[0], kRounds * 2);
    EXPECT_EQ(counts[1], 0) << "mixed sets loaded";

    FileCalls calls;
    Game last;
    PosixSaveStore(calls).load(last);
    EXPECT_NE(whichGame(last), 0);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"zensave.cnf", "zensave.fld", "zensave.gnr"}))
        << "nothing of either save left beside the set";
}

// While a load reads, the directory's lock is shared: another reader's
// shared lock is had at once, and a saver's exclusive one is not.
TEST(SaveRace, ALoadReadsUnderASharedLock) {
    ScratchDirectory dir;
    {
        FileCalls calls;
        PosixSaveStore(calls).save(gameOf(2, 111, 3));
    }
    FakeFileCalls calls;
    int readerLocked = -1, saverLocked = -1;
    calls.onCall = [&](const std::string& entry) {
        if (entry != "read zensave.fld" || readerLocked != -1) return;
        auto tryLock = [&](int operation) {
            const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
            const int result = ::flock(fd, operation | LOCK_NB);
            ::close(fd);
            return result;
        };
        readerLocked = tryLock(LOCK_SH);
        saverLocked = tryLock(LOCK_EX);
    };
    Game loaded;
    PosixSaveStore(calls).load(loaded);
    EXPECT_EQ(whichGame(loaded), 1);
    EXPECT_EQ(readerLocked, 0) << "another reader goes on beside the load";
    EXPECT_EQ(saverLocked, -1) << "no save runs while the load reads";
}

}  // namespace
}  // namespace zentilo
