// The file calls of a save, a load and the help viewer as the seam sees
// them: the order that makes the save durable before its farewell, a call
// that a signal interrupts (EINTR) made again, a signal that ends the
// program ending the save with the old set whole, and a failed close of the
// help text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/program_exit.h"
#include "files/replacement_leftovers.h"
#include "savefiles/save_set.h"
#include "support/fake_file_calls.h"
#include "support/files_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

const std::map<std::string, std::string> kOldFiles = {
    {"zensave.cnf", std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10)},
    {"zensave.fld", std::string(990, '\x04')},
    {"zensave.gnr", std::string("\x2A\x00", 2)},
};
const std::string kFarewell = "T\x84m\x84 oli Zentilo";  // code page 437

class SaveCalls : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        startUp();
        files = &calls;
    }
    void writeOldFiles() {
        for (const auto& [name, bytes] : kOldFiles) dir->writeFile(name, bytes);
    }
    // The log without the looks (stat, lstat, fstat, access, readdir,
    // readlink) that change nothing.
    std::vector<std::string> changes() const {
        std::vector<std::string> kept;
        for (const std::string& entry : calls.log) {
            bool look = false;
            for (const char* kind : {"stat ", "lstat ", "fstat ", "access ", "readdir ", "readlink "}) {
                look = look || entry.starts_with(kind);
            }
            if (!look) kept.push_back(entry);
        }
        return kept;
    }
    FakeFileCalls calls;
};

// The record made and flushed with its directory, old files kept,
// temporaries made whole and flushed, the directory flushed, renamed in, the
// directory flushed, the old files' links removed, the directory flushed,
// the record removed, the directory flushed again, and only then the
// farewell.
TEST_F(SaveCalls, TheDirectoryIsFlushedAfterTheRenamesAndAfterTheLinksGoBeforeTheFarewell) {
    writeOldFiles();
    std::vector<bool> farewellAtDirectoryFlush;
    calls.onCall = [&](const std::string& entry) {
        if (entry == "fsync .") farewellAtDirectoryFlush.push_back(textAt(1, 2, 16) == kFarewell);
    };
    runKeys({kEnter, kEsc, kEsc});
    ASSERT_TRUE(quitConfirmed);
    EXPECT_EQ(textAt(1, 2, 16), kFarewell);
    EXPECT_EQ(farewellAtDirectoryFlush, (std::vector<bool>(5, false)));

    const std::string pid = std::to_string(::getpid());
    auto temporary = [&](const std::string& name) { return name + "." + pid + ".tmp"; };
    auto kept = [&](const std::string& name) { return name + "." + pid + ".old"; };
    std::vector<std::string> expected = {"opendir .", "flock . 6"};
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        expected.push_back(std::string("open ") + name);
        expected.push_back(std::string("close ") + name);
    }
    const std::string record = "zensave.cnf." + pid + ".rec";
    const std::vector<std::string> directoryFlush = {"opendir .", "fsync .", "closedir ."};
    auto flushDirectory = [&] { expected.insert(expected.end(), directoryFlush.begin(), directoryFlush.end()); };
    for (const char* step : {"open ", "write ", "fsync ", "close "}) expected.push_back(step + record);
    flushDirectory();
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        expected.push_back(std::string("link ") + name + " " + kept(name));
    }
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        expected.push_back("open " + temporary(name));
        expected.push_back("fchmod " + temporary(name));
    }
    for (const char* step : {"write ", "fsync ", "close "}) {
        for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) expected.push_back(step + temporary(name));
    }
    flushDirectory();
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        expected.push_back("rename " + temporary(name) + " " + name);
    }
    flushDirectory();
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) expected.push_back("unlink " + kept(name));
    flushDirectory();
    expected.push_back("unlink " + record);
    flushDirectory();
    expected.push_back("closedir .");
    EXPECT_EQ(changes(), expected);
}

// A call that a signal interrupts is made again, whichever it is, and the
// save or load ends as if nothing had come in between.
struct InterruptedCase {
    const char* name;
    bool load;
    Fault fault;
    // Whether the program is asked first if it ends: not once the renames
    // have begun, which run to their end.
    bool asks = true;
};
void PrintTo(const InterruptedCase& c, std::ostream* out) { *out << c.name; }

const InterruptedCase kInterrupted[] = {
    {"TheLocksWait", false, {Call::flock, "", EINTR, false, 1}},
    {"TheLookAtAnOldFile", false, {Call::open, "zensave.fld", EINTR, false, 1}},
    {"AnOldFilesLink", false, {Call::link, "zensave.gnr", EINTR, false, 1}},
    {"ATemporarysOpen", false, {Call::open, "*.tmp", EINTR, false, 2}},
    {"ATemporarysMode", false, {Call::fchmod, "", EINTR, false, 1}},
    {"AWrite", false, {Call::write, "", EINTR, false, 2}},
    {"AFlush", false, {Call::fsync, "", EINTR, false, 3}},
    {"TheDirectorysFlushBeforeTheRenames", false, {Call::fsync, ".", EINTR, false, 2}},
    {"TheDirectorysFlushAfterTheRenames", false, {Call::fsync, ".", EINTR, false, 3}, false},
    {"ARename", false, {Call::rename, "", EINTR, false, 2}, false},
    {"ALinksRemoval", false, {Call::unlink, "", EINTR, false, 1}, false},
    {"TheDirectorysOpen", false, {Call::opendir, "", EINTR, false, 1}},
    {"ALoadsOpen", true, {Call::open, "zensave.gnr", EINTR, false, 1}},
    {"ALoadsRead", true, {Call::read, "zensave.fld", EINTR, false, 1}},
    {"ALoadsLock", true, {Call::flock, "", EINTR, false, 1}},
};

class SaveCallsInterrupted : public SaveCalls, public ::testing::WithParamInterface<InterruptedCase> {};

TEST_P(SaveCallsInterrupted, IsMadeAgain) {
    const InterruptedCase& c = GetParam();
    writeOldFiles();
    calls.add(c.fault);
    int cancelChecks = 0;
    calls.setCancelCheck([&] { ++cancelChecks; });
    if (c.load) {
        menu.choice = 9;
        EXPECT_EQ(runKeysToStop({kEnter}), -1);
        EXPECT_EQ(game.state.generation, 42);
        EXPECT_EQ(game.liveField.cells[0], 4);
    } else {
        EXPECT_EQ(runKeysToStop({kEnter, kEsc, kEsc}), -1);
        EXPECT_TRUE(quitConfirmed);
        EXPECT_EQ(dir->readFile("zensave.gnr"), std::string("\x01\x00", 2));
        EXPECT_EQ(dir->readFile("zensave.fld"), std::string(990, '\x01'));
        EXPECT_EQ(dir->names().size(), 3u) << "nothing left beside the set";
    }
    // A quit asks once more when the save is over, whatever came during it.
    const int afterTheSave = c.load ? 0 : 1;
    EXPECT_EQ(cancelChecks > afterTheSave, c.asks) << "whether the program was asked if it ends";
}

INSTANTIATE_TEST_SUITE_P(Calls, SaveCallsInterrupted, ::testing::ValuesIn(kInterrupted),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal that ends the program and interrupts a write ends the save there:
// the end's status, the old set whole, nothing of the save left.
TEST_F(SaveCalls, ASignalThatEndsTheProgramEndsTheSaveWithTheOldSetWhole) {
    writeOldFiles();
    calls.add({Call::write, "zensave.fld.*", EINTR, false, 1});
    calls.add({Call::write, "", EINTR, false, 2});
    calls.setCancelCheck([] { throw ProgramExit{128 + 15}; });
    int status = -1;
    try {
        runKeys({kEnter, kEsc, kEsc});
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, 143);
    std::map<std::string, std::string> now;
    for (const std::string& name : dir->names()) now[name] = dir->readFile(name);
    EXPECT_EQ(now, kOldFiles);
}

// A signal that ends the program and comes once the renames have begun (one
// interrupted, here) lets them run to their end: the program then ends with
// its status, the new set whole, and no farewell.
TEST_F(SaveCalls, ASignalDuringTheRenamesEndsTheProgramOnceTheSetIsWhole) {
    writeOldFiles();
    bool signalled = false;
    calls.add({Call::rename, "", EINTR, false, 2});
    calls.onCall = [&](const std::string& entry) { signalled = signalled || entry.starts_with("rename "); };
    calls.setCancelCheck([&] {
        if (signalled) throw ProgramExit{128 + 10};
    });
    int status = -1;
    try {
        runKeys({kEnter, kEsc, kEsc});
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, 138);
    EXPECT_NE(textAt(1, 2, 16), kFarewell);
    EXPECT_EQ(dir->readFile("zensave.gnr"), std::string("\x01\x00", 2));
    EXPECT_EQ(dir->names().size(), 3u) << "the new set, whole and alone";
}

// A FIFO put in a save file's place while the new set is written is found
// before the renames: nothing is renamed over it, the old files stay, and
// nothing of the save is left.
TEST_F(SaveCalls, AFileThatStopsBeingARegularFileIsNotRenamedOver) {
    writeOldFiles();
    const std::string lastClose = "close " + temporaryPath("zensave.gnr");
    calls.onCall = [&](const std::string& entry) {
        if (entry != lastClose) return;
        std::filesystem::remove(dir->file("zensave.fld"));
        ASSERT_EQ(mkfifo(dir->file("zensave.fld").c_str(), 0644), 0);
    };
    EXPECT_EQ(runKeysToStop({kEnter, kEsc, kEsc}), 5);
    EXPECT_EQ(textAt(1, 1, 31), "Runtime error 005 at 0002:0020.");
    EXPECT_TRUE(std::filesystem::is_fifo(dir->file("zensave.fld")));
    EXPECT_EQ(dir->readFile("zensave.cnf"), kOldFiles.at("zensave.cnf"));
    EXPECT_EQ(dir->readFile("zensave.gnr"), kOldFiles.at("zensave.gnr"));
    EXPECT_EQ(dir->names(), (std::vector<std::string>{"zensave.cnf", "zensave.fld", "zensave.gnr"}));
}

TEST_F(SaveCalls, AFailedCloseOfTheHelpTextStopsWith160) {
    dir->writeFile("zentilo.txt", "one line\r\n");
    calls.add({Call::close, "zentilo.txt", EIO});
    menu.choice = 10;
    EXPECT_EQ(runKeysToStop({kEnter, kEsc}), 160);
    // At the foot of the screen, where the line end after the key left the
    // cursor; its own line end scrolled it up by one.
    EXPECT_EQ(textFrom(1, 24, 31), "Runtime error 160 at 0004:0032.");
}

}  // namespace
}  // namespace zentilo
