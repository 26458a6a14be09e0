// Replacing a set of files when the renames that put the new set in place
// fail part-way, as a bind-mounted file, another file system or a race would
// make them fail: the files already replaced are put back, so the directory
// holds the whole old set, and the stop carries the failed rename's code.
// The renames are made to fail through the file-call seam; the files are
// real, in a directory of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "files/directory_lock.h"
#include "files/error_codes.h"
#include "files/file_calls.h"
#include "files/file_replacement.h"
#include "files/io_failure.h"
#include "support/fake_file_calls.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

namespace fs = std::filesystem;

using testing::Call;
using testing::Fault;
using testing::FakeFileCalls;
using ScratchDir = testing::ScratchDirectory;

// The renames the save made, and those of them that put an old file back.
int renames(const FakeFileCalls& calls) { return calls.count("rename "); }
int putBacks(const FakeFileCalls& calls) {
    int found = 0;
    for (const std::string& entry : calls.log) found += entry.starts_with("rename ") && entry.find(".old ") != std::string::npos;
    return found;
}

const std::map<std::string, std::string> kOldFiles = {
    {"zensave.cnf", std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10)},
    {"zensave.fld", std::string(990, '\x04')},
    {"zensave.gnr", std::string("\x2A\x00", 2)},
};
const std::string kNewSettings("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10);
const std::string kNewField(990, '\x02');
const std::string kNewCounter("\x01\x00", 2);

std::vector<Replacement> newSet(const ScratchDir& dir) {
    return {{dir.file("zensave.cnf").string(), iofile::settings, kNewSettings},
            {dir.file("zensave.fld").string(), iofile::field, kNewField},
            {dir.file("zensave.gnr").string(), iofile::counter, kNewCounter}};
}

struct PartWayCase {
    const char* name;
    std::vector<std::string> present;  // of kOldFiles
    bool fieldThroughLink;             // zensave.fld a link to saves/field.dat
    int failingRename;
    int error;
    IoErrorCode code;
    std::uint16_t file;  // in the stop's location
    int putBacks;        // old files renamed back from their kept names
};
void PrintTo(const PartWayCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kAllThree = {"zensave.cnf", "zensave.fld", "zensave.gnr"};

const PartWayCase kPartWayCases[] = {
    {"TheThirdRenameCrossesFileSystems", kAllThree, false, 3, EXDEV, kHardwareFailure, iofile::counter, 2},
    {"TheSecondRenameMeetsABusyFile", kAllThree, false, 2, EBUSY, kHardwareFailure, iofile::field, 1},
    {"TheThirdRenameIsRefused", kAllThree, false, 3, EPERM, kAccessDenied, iofile::counter, 2},
    {"TheFirstRenameFailsWithNothingToPutBack", kAllThree, false, 1, EBUSY, kHardwareFailure, iofile::settings,
     0},
    // A file that was not there before goes again.
    {"OnlyTheSettingsWereThere", {"zensave.cnf"}, false, 3, EXDEV, kHardwareFailure, iofile::counter, 1},
    {"NoOldSetAtAll", {}, false, 3, EBUSY, kHardwareFailure, iofile::counter, 0},
    // The field's link stays a link, and the file it leads to gets its old bytes back.
    {"TheFieldIsALink", kAllThree, true, 3, EXDEV, kHardwareFailure, iofile::counter, 2},
};

class FileReplacementPartWay : public ::testing::TestWithParam<PartWayCase> {};

TEST_P(FileReplacementPartWay, PutsTheReplacedFilesBackAndStopsWithTheCode) {
    const PartWayCase& c = GetParam();
    ScratchDir dir(ScratchDir::Enter::no);
    for (const std::string& name : c.present) {
        if (c.fieldThroughLink && name == "zensave.fld") {
            fs::create_directory(dir.file("saves"));
            dir.writeFile("saves/field.dat", kOldFiles.at(name));
            fs::create_symlink("saves/field.dat", dir.file(name));
        } else {
            dir.writeFile(name, kOldFiles.at(name));
        }
    }
    const auto before = dir.contents();
    const auto files = newSet(dir);

    FakeFileCalls calls;
    calls.add({Call::rename, "", c.error, false, c.failingRename});
    try {
        replaceFiles(calls, files);
        FAIL() << "the save did not stop";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.where.file, c.file);
        EXPECT_EQ(failure.where.step, iostep::saveRename);
    }
    EXPECT_EQ(putBacks(calls), c.putBacks);
    EXPECT_EQ(renames(calls) - putBacks(calls), c.failingRename) << "no rename after the failing one";
    EXPECT_EQ(dir.contents(), before) << "the whole old set, byte for byte, and nothing beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementPartWay, ::testing::ValuesIn(kPartWayCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Inodes {
    std::map<std::string, ino_t> of;
    explicit Inodes(const ScratchDir& dir) {
        for (const auto& [name, bytes] : kOldFiles) {
            struct stat info;
            if (::stat(dir.file(name).c_str(), &info) == 0) of[name] = info.st_ino;
        }
    }
};

void writeOldSet(const ScratchDir& dir) {
    for (const auto& [name, bytes] : kOldFiles) dir.writeFile(name, bytes);
}

const std::map<std::string, std::string> kNewFiles = {
    {"zensave.cnf", kNewSettings}, {"zensave.fld", kNewField}, {"zensave.gnr", kNewCounter}};

TEST(FileReplacement, ReplacesTheSetByRenameWhereItMay) {
    ScratchDir dir(ScratchDir::Enter::no);
    writeOldSet(dir);
    const Inodes before(dir);
    FakeFileCalls calls;
    replaceFiles(calls, newSet(dir));
    EXPECT_EQ(dir.contents(), kNewFiles);
    EXPECT_EQ(renames(calls), 3);
    for (const auto& [name, inode] : Inodes(dir).of) EXPECT_NE(inode, before.of.at(name)) << name << " is a new file";
}

// Without a second name for the old files a failed rename could not be
// undone, so the set is written over the old files where they stand.
TEST(FileReplacement, OldFilesThatCannotBeKeptAsideAreWrittenInPlace) {
    ScratchDir dir(ScratchDir::Enter::no);
    writeOldSet(dir);
    dir.writeFile("zensave.fld", std::string(5000, 'f'));  // cut to the record's length
    const Inodes before(dir);
    FakeFileCalls calls;
    calls.add({Call::link, "", EPERM});
    replaceFiles(calls, newSet(dir));
    EXPECT_EQ(dir.contents(), kNewFiles);
    EXPECT_EQ(renames(calls), 0);
    EXPECT_EQ(Inodes(dir).of, before.of) << "the same files, written over";
}

// An old file's link that cannot be removed once the new set is in place
// does not fail the save: it stays with the save's record, and the next look
// at the directory removes both.
TEST(FileReplacement, ALinkThatCannotBeRemovedIsRemovedByTheNextRun) {
    ScratchDir dir(ScratchDir::Enter::no);
    writeOldSet(dir);
    FakeFileCalls calls;
    calls.add({Call::unlink, "*.old", EIO, false, 2});
    replaceFiles(calls, newSet(dir));
    auto left = dir.contents();
    EXPECT_EQ(left.size(), 5u) << "the set, one link and the record";
    EXPECT_EQ(calls.takeNotes().size(), 1u);

    FileCalls system;
    DirectoryLock lock(system);
    ASSERT_EQ(lock.take(dir.path().string(), DirectoryLock::Kind::exclusive), kIoOk);
    std::vector<std::string> paths;
    for (const Replacement& file : newSet(dir)) paths.push_back(file.path);
    EXPECT_EQ(recoverInterruptedReplacements(system, lock, paths, dir.path().string()).code, kIoOk);
    EXPECT_EQ(dir.contents(), kNewFiles);
}

// A file too large for RLIMIT_FSIZE is a failed write while the save runs,
// not the end of the program: SIGXFSZ is ignored then, and whatever it did
// before comes back after, a save that stops included.
void someonesFileSizeHandler(int) {}

TEST(FileReplacement, IgnoresSigxfszWhileItRunsAndGivesTheActionBack) {
    struct sigaction theirs {}, before {};
    theirs.sa_handler = someonesFileSizeHandler;
    sigemptyset(&theirs.sa_mask);
    ASSERT_EQ(sigaction(SIGXFSZ, &theirs, &before), 0);
    for (bool failing : {false, true}) {
        ScratchDir dir(ScratchDir::Enter::no);
        writeOldSet(dir);
        FakeFileCalls calls;
        if (failing) calls.add({Call::write, "", ENOSPC});
        std::vector<bool> ignoredAtWrites;
        calls.onCall = [&](const std::string& entry) {
            if (!entry.starts_with("write ")) return;
            struct sigaction now {};
            sigaction(SIGXFSZ, nullptr, &now);
            ignoredAtWrites.push_back(now.sa_handler == SIG_IGN);
        };
        if (failing) {
            EXPECT_THROW(replaceFiles(calls, newSet(dir)), IoFailure);
        } else {
            replaceFiles(calls, newSet(dir));
        }
        EXPECT_FALSE(ignoredAtWrites.empty());
        for (bool ignored : ignoredAtWrites) EXPECT_TRUE(ignored) << "failing " << failing;
        struct sigaction after {};
        sigaction(SIGXFSZ, nullptr, &after);
        EXPECT_EQ(after.sa_handler, someonesFileSizeHandler) << "failing " << failing;
    }
    sigaction(SIGXFSZ, &before, nullptr);
}

// A name with this process's number that an earlier process left is no
// proof of anything: the save stops before making a thing rather than
// count it its own, and it stays, noted.
TEST(FileReplacement, ANameLeftByAnEarlierRunWithThisNumberIsNotTakenOver) {
    for (const char* suffix : {".old", ".tmp"}) {
        ScratchDir dir(ScratchDir::Enter::no);
        writeOldSet(dir);
        const std::string left = "zensave.fld." + std::to_string(::getpid()) + suffix;
        dir.writeFile(left, "left over");
        const auto before = dir.contents();
        FakeFileCalls calls;
        try {
            replaceFiles(calls, newSet(dir));
            ADD_FAILURE() << suffix << ": the save went on";
        } catch (const IoFailure& failure) {
            EXPECT_EQ(failure.code, kAccessDenied) << suffix;
            EXPECT_EQ(failure.where.file, iofile::field) << suffix;
        }
        EXPECT_EQ(dir.contents(), before) << suffix;
        const auto notes = calls.takeNotes();
        ASSERT_EQ(notes.size(), 1u) << suffix;
        EXPECT_NE(notes[0].find(left), std::string::npos) << notes[0];
    }
}

// When even the putting back fails, the old file is not thrown away: the
// stop leaves the set marked as going back, and the next look at the
// directory (before a load or a save) finishes that: the whole old set.
TEST(FileReplacement, AnOldFileThatCannotBePutBackIsPutBackByTheNextRun) {
    ScratchDir dir(ScratchDir::Enter::no);
    writeOldSet(dir);
    const auto before = dir.contents();
    FakeFileCalls calls;
    calls.add({Call::rename, "", EXDEV, false, 3});
    calls.add({Call::rename, "*.old", EBUSY, false, 1});  // the field's, the last replaced, is put back first
    EXPECT_THROW(replaceFiles(calls, newSet(dir)), IoFailure);
    EXPECT_NE(dir.contents(), before);

    FileCalls system;
    DirectoryLock lock(system);
    ASSERT_EQ(lock.take(dir.path().string(), DirectoryLock::Kind::exclusive), kIoOk);
    std::vector<std::string> paths;
    for (const Replacement& file : newSet(dir)) paths.push_back(file.path);
    EXPECT_EQ(recoverInterruptedReplacements(system, lock, paths).code, kIoOk);
    EXPECT_EQ(dir.contents(), before);
}

// A directory the player may not write, holding files the player may: the
// set is written over the files where they stand.
struct InPlaceCase {
    const char* name;
    std::vector<std::string> present;  // of kOldFiles
    int descriptorRoom;
    std::map<std::string, int> writeErrors, truncateErrors;
    IoErrorCode code;  // 0: the save ends normally
    IoLocation where;
    bool oldSetWhole;  // after a stop: the old files byte for byte
};
void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

const InPlaceCase kInPlaceCases[] = {
    {"AllThereAndWritable", kAllThree, -1, {}, {}, kIoOk, {}, false},
    // Nothing can be made where the file is missing: the stop comes where it
    // always did, at the first file made, before any old file is touched.
    {"AFileMissing", {"zensave.cnf", "zensave.fld"}, -1, {}, {}, kAccessDenied,
     {iofile::settings, iostep::saveCreate}, true},
    // Every file is opened before any is written: room for two open files
    // lets each be looked at alone, but not all three be held.
    {"TheThirdCannotBeOpened", kAllThree, 2, {}, {}, kTooManyOpenFiles,
     {iofile::counter, iostep::saveOpen}, true},
    {"TheFirstCannotBeWritten", kAllThree, -1, {{"zensave.cnf", EIO}}, {}, kWriteFault,
     {iofile::settings, iostep::saveWrite}, true},
    // Past the first write the old set is no longer whole.
    {"TheFieldMeetsAFullDisk", kAllThree, -1, {{"zensave.fld", ENOSPC}}, {}, kDiskWriteError,
     {iofile::field, iostep::saveWrite}, false},
    {"TheCounterCannotBeCut", kAllThree, -1, {}, {{"zensave.gnr", EIO}}, kWriteFault,
     {iofile::counter, iostep::saveCut}, false},
};

class FileReplacementInPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(FileReplacementInPlace, WritesTheFilesWhereTheyStand) {
    const InPlaceCase& c = GetParam();
    ScratchDir dir(ScratchDir::Enter::no);
    for (const std::string& name : c.present) dir.writeFile(name, kOldFiles.at(name));
    dir.writeFile("zensave.fld", std::string(5000, 'f'));  // longer than the record: cut to it
    const auto before = dir.contents();
    const Inodes inodesBefore(dir);

    FakeFileCalls calls;
    calls.directoryUnwritable = true;
    calls.descriptorRoom = c.descriptorRoom;
    for (const auto& [name, error] : c.writeErrors) calls.add({Call::write, name, error});
    for (const auto& [name, error] : c.truncateErrors) calls.add({Call::ftruncate, name, error});
    try {
        replaceFiles(calls, newSet(dir));
        EXPECT_EQ(c.code, kIoOk) << "the save did not stop";
        EXPECT_EQ(dir.contents(), kNewFiles);
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.where.file, c.where.file);
        EXPECT_EQ(failure.where.step, c.where.step);
        if (c.oldSetWhole) {
            EXPECT_EQ(dir.contents(), before) << "the old set, byte for byte";
        }
    }
    EXPECT_EQ(renames(calls), 0);
    EXPECT_EQ(Inodes(dir).of, inodesBefore.of) << "the same files, and no new one";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementInPlace, ::testing::ValuesIn(kInPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
