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

namespace zentilo {
namespace {

namespace fs = std::filesystem;

// The system's calls, but for a chosen rename or hard link that fails, and
// with faults put in by file name for the other calls. The test's directory
// may be reported unwritable, as a directory the player does not own would
// be, so that the set is written in place.
class FailingCalls : public FileCalls {
public:
    FailingCalls() = default;
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    int failingRename = 0;  // counted from 1 over every rename; 0: none fails
    int renameError = 0;
    int failingPutBack = 0;  // counted from 1 over the renames that put an old file back
    bool linksFail = false;
    bool directoryUnwritable = false;  // also refuses to make a file, as such a directory would
    // errno by file name (the last part of the path).
    std::map<std::string, int> writeErrors, truncateErrors;
    int descriptorRoom = -1;  // opens beyond this many held at once fail with EMFILE; -1: no limit

    int renames = 0;
    int putBacks = 0;

    int open(const char* path, int flags, mode_t mode) override {
        if (descriptorRoom >= 0 && static_cast<int>(names_.size()) >= descriptorRoom) return fail(EMFILE);
        if (directoryUnwritable && (flags & O_CREAT) != 0 && !fs::exists(path)) return fail(EACCES);
        int fd = FileCalls::open(path, flags, mode);
        if (fd >= 0) names_[fd] = path;
        return fd;
    }
    int close(int fd) override {
        names_.erase(fd);
        return FileCalls::close(fd);
    }
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        if (int error = faultFor(writeErrors, names_[fd])) return fail(error);
        return FileCalls::write(fd, buffer, size);
    }
    int ftruncate(int fd, off_t length) override {
        if (int error = faultFor(truncateErrors, names_[fd])) return fail(error);
        return FileCalls::ftruncate(fd, length);
    }
    int rename(const char* from, const char* to) override {
        ++renames;
        if (std::string(from).ends_with(".old") && ++putBacks == failingPutBack) return fail(EBUSY);
        if (renames == failingRename) return fail(renameError);
        return FileCalls::rename(from, to);
    }
    int link(const char* from, const char* to) override {
        if (linksFail) return fail(EPERM);
        return FileCalls::link(from, to);
    }
    int access(const char* path, int mode) override {
        if (directoryUnwritable && (mode & W_OK) != 0) return fail(EACCES);
        return FileCalls::access(path, mode);
    }

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    static int faultFor(const std::map<std::string, int>& faults, const std::string& path) {
        auto found = faults.find(fs::path(path).filename().string());
        return found == faults.end() ? 0 : found->second;
    }
    std::map<int, std::string> names_;
};

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "zentilo-replace-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + name);
    }
    // Every name under the directory, with the bytes of a file or "-> target"
    // for a symbolic link.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(path_)) {
            std::string name = entry.path().lexically_relative(path_).string();
            if (entry.is_symlink()) {
                found[name] = "-> " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                found[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            } else {
                found[name] = "<directory>";
            }
        }
        return found;
    }

private:
    fs::path path_;
};

const std::map<std::string, std::string> kOldFiles = {
    {"zensave.cnf", std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10)},
    {"zensave.fld", std::string(990, '\x04')},
    {"zensave.gnr", std::string("\x2A\x00", 2)},
};
const std::string kNewSettings("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10);
const std::string kNewField(990, '\x02');
const std::string kNewCounter("\x01\x00", 2);

std::vector<Replacement> newSet(const ScratchDir& dir) {
    return {{dir.file("zensave.cnf"), iofile::settings, kNewSettings},
            {dir.file("zensave.fld"), iofile::field, kNewField},
            {dir.file("zensave.gnr"), iofile::counter, kNewCounter}};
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
    ScratchDir dir;
    for (const std::string& name : c.present) {
        if (c.fieldThroughLink && name == "zensave.fld") {
            fs::create_directory(dir.file("saves"));
            dir.write("saves/field.dat", kOldFiles.at(name));
            fs::create_symlink("saves/field.dat", dir.file(name));
        } else {
            dir.write(name, kOldFiles.at(name));
        }
    }
    const auto before = dir.contents();
    const auto files = newSet(dir);

    FailingCalls calls;
    calls.failingRename = c.failingRename;
    calls.renameError = c.error;
    try {
        replaceFiles(calls, files);
        FAIL() << "the save did not stop";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.where.file, c.file);
        EXPECT_EQ(failure.where.step, iostep::saveRename);
    }
    EXPECT_EQ(calls.putBacks, c.putBacks);
    EXPECT_EQ(calls.renames - calls.putBacks, c.failingRename) << "no rename after the failing one";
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
    for (const auto& [name, bytes] : kOldFiles) dir.write(name, bytes);
}

const std::map<std::string, std::string> kNewFiles = {
    {"zensave.cnf", kNewSettings}, {"zensave.fld", kNewField}, {"zensave.gnr", kNewCounter}};

TEST(FileReplacement, ReplacesTheSetByRenameWhereItMay) {
    ScratchDir dir;
    writeOldSet(dir);
    const Inodes before(dir);
    FailingCalls calls;
    replaceFiles(calls, newSet(dir));
    EXPECT_EQ(dir.contents(), kNewFiles);
    EXPECT_EQ(calls.renames, 3);
    for (const auto& [name, inode] : Inodes(dir).of) EXPECT_NE(inode, before.of.at(name)) << name << " is a new file";
}

// Without a second name for the old files a failed rename could not be
// undone, so the set is written over the old files where they stand.
TEST(FileReplacement, OldFilesThatCannotBeKeptAsideAreWrittenInPlace) {
    ScratchDir dir;
    writeOldSet(dir);
    dir.write("zensave.fld", std::string(5000, 'f'));  // cut to the record's length
    const Inodes before(dir);
    FailingCalls calls;
    calls.linksFail = true;
    replaceFiles(calls, newSet(dir));
    EXPECT_EQ(dir.contents(), kNewFiles);
    EXPECT_EQ(calls.renames, 0);
    EXPECT_EQ(Inodes(dir).of, before.of) << "the same files, written over";
}

TEST(FileReplacement, AKeptNameLeftByAnEarlierRunIsTakenOver) {
    ScratchDir dir;
    writeOldSet(dir);
    dir.write("zensave.fld." + std::to_string(::getpid()) + ".old", "left over");
    FailingCalls calls;
    replaceFiles(calls, newSet(dir));
    EXPECT_EQ(dir.contents(), kNewFiles);
}

// When even the putting back fails, the old file is not thrown away: the
// stop leaves the set marked as going back, and the next look at the
// directory (before a load or a save) finishes that: the whole old set.
TEST(FileReplacement, AnOldFileThatCannotBePutBackIsPutBackByTheNextRun) {
    ScratchDir dir;
    writeOldSet(dir);
    const auto before = dir.contents();
    FailingCalls calls;
    calls.failingRename = 3;
    calls.renameError = EXDEV;
    calls.failingPutBack = 1;  // the field's, the last replaced, is put back first
    EXPECT_THROW(replaceFiles(calls, newSet(dir)), IoFailure);
    EXPECT_NE(dir.contents(), before);

    FileCalls system;
    DirectoryLock lock(system);
    ASSERT_EQ(lock.take(dir.file(""), DirectoryLock::Kind::exclusive), kIoOk);
    std::vector<std::string> paths;
    for (const Replacement& file : newSet(dir)) paths.push_back(file.path);
    EXPECT_EQ(finishInterruptedReplacements(system, lock, paths).code, kIoOk);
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
    ScratchDir dir;
    for (const std::string& name : c.present) dir.write(name, kOldFiles.at(name));
    dir.write("zensave.fld", std::string(5000, 'f'));  // longer than the record: cut to it
    const auto before = dir.contents();
    const Inodes inodesBefore(dir);

    FailingCalls calls;
    calls.directoryUnwritable = true;
    calls.descriptorRoom = c.descriptorRoom;
    calls.writeErrors = c.writeErrors;
    calls.truncateErrors = c.truncateErrors;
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
    EXPECT_EQ(calls.renames, 0);
    EXPECT_EQ(Inodes(dir).of, inodesBefore.of) << "the same files, and no new one";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementInPlace, ::testing::ValuesIn(kInPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
