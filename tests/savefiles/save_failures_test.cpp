// A failed file operation stops the program: the "Runtime error" line at the
// cursor with the code and the operation's location, the code as the exit
// status, nothing after it run, and a failed save leaving the old files as
// they were. Faults that root would not meet (permissions) or that cannot be
// made on demand (full disk, read-only file system, I/O faults) come from
// the file-call seam; a directory in a file's place is real.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_replacement.h"
#include "files/save_record.h"
#include "support/fake_file_calls.h"
#include "support/files_fixture.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

enum class Command { load, save };

// The files a case starts with: what a load would read, and what a failed
// save must leave in place.
const std::map<std::string, std::string> kOldFiles = {
    {"zensave.cnf", std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10)},
    {"zensave.fld", std::string(990, '\x04')},
    {"zensave.gnr", std::string("\x2A\x00", 2)},
};

struct FailureCase {
    const char* name;
    Command command;
    std::vector<std::string> present;  // of kOldFiles
    std::function<void(ScratchDirectory&)> prepare;
    std::vector<Fault> faults;
    int code;
    const char* location;
    int recordsRead = 0;  // load: how many of the three records were taken before the stop
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kAllThree = {"zensave.cnf", "zensave.fld", "zensave.gnr"};
const std::string kSettingsTemp = temporaryPath("zensave.cnf");
const std::string kFieldTemp = temporaryPath("zensave.fld");
const std::string kCounterTemp = temporaryPath("zensave.gnr");

void makeDirectory(ScratchDirectory& dir, const char* name) { ASSERT_EQ(::mkdir((dir.path() / name).c_str(), 0755), 0); }

// The record of an ended process's save whose files all hold their new
// content, the old set's: what it leaves to finish is the flushes of the
// directory and the removal of the record.
void recordOfAFinishedSave(ScratchDirectory& dir) {
    SaveRecord record;
    record.pid = 4242;
    for (const std::string& name : kAllThree) {
        const std::string& bytes = kOldFiles.at(name);
        record.files.push_back({name, bytes.size(), contentChecksum(bytes), true});
    }
    dir.writeFile("zensave.cnf.4242.rec", recordText(record));
}

const FailureCase kCases[] = {
    // Loading.
    {"LoadWithNoFiles", Command::load, {}, {}, {}, 2, "0001:0010"},
    {"LoadWithTheCounterFileMissing", Command::load, {"zensave.cnf", "zensave.fld"}, {}, {}, 2, "0003:0010"},
    {"LoadAFieldFileOf989Bytes", Command::load, kAllThree,
     [](ScratchDirectory& d) { d.writeFile("zensave.fld", std::string(989, '\x04')); }, {}, 100, "0002:0011", 1},
    {"LoadAFieldFileThatMayBeReadButNotWritten", Command::load, kAllThree, {},
     {{Call::open, "zensave.fld", EACCES, true}}, 5, "0002:0010"},
    {"LoadADirectoryInPlaceOfTheSettings", Command::load, {"zensave.fld", "zensave.gnr"},
     [](ScratchDirectory& d) { makeDirectory(d, "zensave.cnf"); }, {}, 5, "0001:0010"},
    {"LoadWithTooManyFilesOpen", Command::load, kAllThree, {}, {{Call::open, "zensave.gnr", EMFILE}}, 4, "0003:0010"},
    {"LoadMeetsAReadFault", Command::load, kAllThree, {}, {{Call::read, "zensave.gnr", EIO}}, 161, "0003:0011", 2},
    {"LoadMeetsACloseFault", Command::load, kAllThree, {}, {{Call::close, "zensave.fld", EIO}}, 160, "0002:0012", 3},
    // The interrupted save's finish fails: the load stops before any read.
    {"LoadWhoseRecoveryMeetsADirectoryFlushFault", Command::load, kAllThree, recordOfAFinishedSave,
     {{Call::fsync, ".", EIO}}, 160, "0001:0014"},
    // Saving.
    {"SaveOntoASettingsFileThatMayNotBeWritten", Command::save, kAllThree, {},
     {{Call::open, "zensave.cnf", EACCES, true}}, 5, "0001:0020"},
    {"SaveOntoADirectoryInPlaceOfTheCounter", Command::save, {"zensave.cnf", "zensave.fld"},
     [](ScratchDirectory& d) { makeDirectory(d, "zensave.gnr"); }, {}, 5, "0003:0020"},
    {"SaveOnAReadOnlyFileSystem", Command::save, kAllThree, {}, {{Call::open, kSettingsTemp, EROFS}}, 150,
     "0001:0021"},
    {"SaveWithTooManyFilesOpen", Command::save, kAllThree, {}, {{Call::open, kCounterTemp, EMFILE}}, 4, "0003:0021"},
    {"SaveRefusedTheOldFilesMode", Command::save, kAllThree, {}, {{Call::fchmod, kFieldTemp, EPERM}}, 5,
     "0002:0022"},
    {"SaveOnAFullDisk", Command::save, kAllThree, {}, {{Call::write, kFieldTemp, ENOSPC}}, 101, "0002:0023"},
    {"SaveOnAFullDiskWithNoOldFiles", Command::save, {}, {}, {{Call::write, kCounterTemp, ENOSPC}}, 101,
     "0003:0023"},
    {"SaveMeetsAFlushFault", Command::save, kAllThree, {}, {{Call::fsync, kCounterTemp, EIO}}, 160, "0003:0024"},
    {"SaveMeetsACloseFault", Command::save, kAllThree, {}, {{Call::close, kSettingsTemp, EIO}}, 160, "0001:0025"},
    {"SaveRefusedTheFirstRename", Command::save, kAllThree, {}, {{Call::rename, "zensave.cnf", EACCES}}, 5,
     "0001:0026"},
    // An I/O error keeping an old file aside is a failed save, not a reason
    // to write the set in place.
    {"SaveMeetsALinkFault", Command::save, kAllThree, {}, {{Call::link, "zensave.fld", EIO}}, 162, "0002:002C"},
    // The directory's first flush, of the save's record: the record goes
    // again and the old set stays.
    {"SaveMeetsADirectoryFlushFault", Command::save, kAllThree, {}, {{Call::fsync, ".", EIO, false, 1}}, 160,
     "0001:0029"},
    // The interrupted save's finish fails: the save stops before it begins.
    {"SaveWhoseRecoveryMeetsADirectoryFlushFault", Command::save, kAllThree, recordOfAFinishedSave,
     {{Call::fsync, ".", EIO}}, 160, "0001:002B"},
};

class SaveFailures : public FilesTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        startUp();
        for (const std::string& name : GetParam().present) dir->writeFile(name, kOldFiles.at(name));
        if (GetParam().prepare) GetParam().prepare(*dir);
        namesBefore = dir->names();
        // What memory holds before the stop, unlike the files.
        game.liveField.at(8, 6) = 5;
        game.state.generation = 55;
        game.state.modified = 1;
    }

    // The files as the case left them, for comparing after the stop.
    std::map<std::string, std::string> filesNow() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : dir->names()) {
            if (std::filesystem::is_regular_file(dir->path() / name)) files[name] = dir->readFile(name);
        }
        return files;
    }

    std::vector<std::string> namesBefore;
};

TEST_P(SaveFailures, StopWithTheCodeAndLeaveTheFiles) {
    const FailureCase& c = GetParam();
    FakeFileCalls calls;
    files = &calls;
    for (const Fault& fault : c.faults) calls.add(fault);
    const auto filesBefore = filesNow();
    const std::string line = std::string("Runtime error ") + (c.code < 10 ? "00" : c.code < 100 ? "0" : "") +
                             std::to_string(c.code) + " at " + c.location + ".";

    int status;
    if (c.command == Command::load) {
        menu.choice = 9;
        status = runKeysToStop({kEnter});
    } else {
        status = runKeysToStop({kEsc, kEsc});
    }
    EXPECT_EQ(status, c.code);

    if (c.command == Command::load) {
        // Written where "Lataan..." left the cursor, (59, 24); the line end on
        // the bottom row scrolled the screen up by one.
        EXPECT_EQ(textFrom(59, 23, static_cast<int>(line.size())), line);
        EXPECT_EQ(console.cursorColumn(), 1);
        EXPECT_EQ(console.cursorRow(), 25);
        EXPECT_EQ(textAt(25, 23, 9), cp("Lataan..."));
        // Each record is taken whole or not at all, and nothing after the stop.
        EXPECT_EQ(game.settings.limit1, c.recordsRead >= 1 ? 3 : 9);
        EXPECT_EQ(game.settings.spare[1], c.recordsRead >= 1 ? 2 : 0);
        EXPECT_EQ(game.liveField.at(8, 6), c.recordsRead >= 2 ? 4 : 5);
        EXPECT_EQ(game.liveField.at(0, 0), c.recordsRead >= 2 ? 4 : 1);
        EXPECT_EQ(game.state.generation, c.recordsRead >= 3 ? 42 : 55);
        // Start-up painted no cells, and the stop comes before the load's
        // painting: (10, 10), one row up after the scroll, is still blank.
        EXPECT_EQ(cell(10, 9), (Cell{' ', blue, false, blue}));
    } else {
        // At the top left of the screen the quit prompt cleared; no farewell.
        EXPECT_EQ(textAt(1, 1, static_cast<int>(line.size()) + 1), line + " ");
        EXPECT_EQ(console.cursorColumn(), 1);
        EXPECT_EQ(console.cursorRow(), 2);
        for (int row = 2; row <= kScreenRows; ++row) EXPECT_EQ(textAt(1, row, 80), std::string(80, ' ')) << row;
    }
    EXPECT_EQ(dir->names(), namesBefore) << "no temporary is left behind";
    EXPECT_EQ(filesNow(), filesBefore) << "the old files stay byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
