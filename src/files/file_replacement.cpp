#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <utility>
#include <vector>

#include "files/directory_lock.h"
#include "files/file_calls.h"
#include "files/interrupted_call.h"
#include "files/io_failure.h"
#include "files/link_target.h"
#include "files/raw_file.h"
#include "files/replacement_leftovers.h"
#include "files/save_record.h"

namespace zentilo {
namespace {

struct StagedFile {
    StagedFile(FileCalls& calls, const Replacement& replacement)
        : target(&replacement), path(replacement.path), out(calls) {}

    const Replacement* target;
    std::string path;  // where the bytes go: the file itself, or the end of its links
    bool exists = false;
    struct stat old{};  // when it exists
    RawFile out;

    // Stops as stopOnIoError does, at this file's step.
    void stopOnIoError(IoErrorCode code, std::uint16_t step) const {
        zentilo::stopOnIoError(code, {target->fileId, step});
    }
};

// Renaming replaces a file whatever its own permission says, so the file is
// first opened for writing without truncating it: that asks the system
// whether the save may overwrite it, and refuses anything but a regular file
// in its place (a directory, a FIFO, a device), before anything is made.
void checkWritable(FileCalls& calls, StagedFile& file) {
    RawFile probe(calls);
    IoErrorCode code = probe.open(file.target->path, O_WRONLY);
    file.path = linkTarget(calls, file.target->path);
    if (code == kFileNotFound) return;
    file.stopOnIoError(code, iostep::saveCheck);
    file.exists = retryInterrupted(calls, [&] { return calls.stat(file.path.c_str(), &file.old); }) == 0;
    file.stopOnIoError(probe.close(), iostep::saveCheck);
}

bool directoryWritable(FileCalls& calls, const std::string& path) {
    std::string directory = directoryOf(path);
    return retryInterrupted(calls, [&] { return calls.access(directory.c_str(), W_OK | X_OK); }) == 0;
}

// A rename may put a new file in this one's place: its directory may be
// written and, in a sticky directory, the old file is the player's own or
// the directory is (or the player is root).
bool mayRename(FileCalls& calls, const StagedFile& file) {
    if (!directoryWritable(calls, file.path)) return false;
    if (!file.exists) return true;
    struct stat directory;
    std::string name = directoryOf(file.path);
    if (retryInterrupted(calls, [&] { return calls.stat(name.c_str(), &directory); }) != 0) return false;
    if ((directory.st_mode & S_ISVTX) == 0) return true;
    uid_t player = ::geteuid();
    return player == 0 || player == directory.st_uid || player == file.old.st_uid;
}

// Written in place, the file is opened as it stands, or made new where its
// directory allows.
bool mayWriteInPlace(FileCalls& calls, const StagedFile& file) {
    return file.exists || directoryWritable(calls, file.path);
}

// A hard link cannot be had here (a file system without them, a file with
// too many): the set is written in place instead. Any other failure (an I/O
// error) fails the save.
bool noLinksHere(int error) {
    return error == EPERM || error == EMLINK || error == EXDEV || error == EOPNOTSUPP || error == ENOSYS ||
           error == ENOTSUP;
}

// A second name for every old file, under which it survives being renamed
// over. False, with errno set, when one cannot be made.
bool keepOldFiles(FileCalls& calls, std::vector<StagedFile>& files, std::size_t& failed) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        StagedFile& file = files[i];
        if (!file.exists) continue;
        std::string kept = keptPath(file.path);
        auto link = [&] { return retryInterrupted(calls, [&] { return calls.link(file.path.c_str(), kept.c_str()); }); };
        if (link() == 0) continue;
        failed = i;
        return false;
    }
    return true;
}

// Names with this process's number left by an earlier process that had it
// are none of this save's: it stops before making anything rather than take
// them over (the rename way would count every such name its own).
void refuseNamesTaken(FileCalls& calls, const std::vector<StagedFile>& files) {
    std::vector<std::string> taken = {recordPath(files.front().path, ::getpid())};
    for (const StagedFile& file : files) {
        taken.push_back(temporaryPath(file.path));
        taken.push_back(keptPath(file.path));
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!lookAt(calls, taken[i]).exists) continue;
        calls.note("left in place, not this save's to take over: " + taken[i]);
        files[i == 0 ? 0 : (i - 1) / 2].stopOnIoError(kAccessDenied, iostep::saveCreate);
    }
}

SaveRecord recordOf(const std::vector<StagedFile>& files) {
    SaveRecord record;
    record.pid = ::getpid();
    for (const StagedFile& file : files) {
        const std::string& bytes = file.target->bytes;
        record.files.push_back({file.path, bytes.size(), contentChecksum(bytes), file.exists});
    }
    return record;
}

// The record goes down to the disk, its name with it, before anything else
// is made: whatever a crash leaves beside the set is then named by it.
void writeRecord(FileCalls& calls, std::vector<StagedFile>& files, const SaveRecord& record) {
    StagedFile& first = files.front();
    const std::string text = recordText(record);
    RawFile out(calls);
    first.stopOnIoError(out.open(recordPath(first.path, record.pid), O_WRONLY | O_CREAT | O_EXCL),
                 iostep::saveCreate);
    first.stopOnIoError(out.writeRecord(text.data(), text.size()), iostep::saveWrite);
    first.stopOnIoError(out.flush(), iostep::saveFlush);
    first.stopOnIoError(out.close(), iostep::saveClose);
}

void createTemporary(StagedFile& file) {
    std::string temporary = temporaryPath(file.path);
    file.stopOnIoError(file.out.open(temporary, O_WRONLY | O_CREAT | O_EXCL), iostep::saveCreate);
    // The new file keeps the old one's permissions, as overwriting it would.
    if (file.exists) file.stopOnIoError(file.out.setMode(file.old.st_mode & 07777), iostep::saveMode);
}

// Nothing but a regular file is renamed over: what stands at a file's place
// now is looked at again once the new set is ready.
void checkStillRegular(FileCalls& calls, const StagedFile& file) {
    struct stat info;
    bool there = retryInterrupted(calls, [&] { return calls.lstat(file.path.c_str(), &info); }) == 0;
    if (there && !S_ISREG(info.st_mode)) file.stopOnIoError(kAccessDenied, iostep::saveCheck);
}

std::vector<std::string> dataPaths(const std::vector<StagedFile>& files) {
    std::vector<std::string> paths;
    for (const StagedFile& file : files) paths.push_back(file.path);
    return paths;
}

// Every temporary is complete and on the disk before the first rename, and
// the first file's temporary is made first: what a stop at any point leaves
// is rolled forward or back (replacement_leftovers.h), here on a failure and
// in a later run after a kill.
void writeTemporaries(FileCalls& calls, std::vector<StagedFile>& files) {
    for (StagedFile& file : files) createTemporary(file);
    for (StagedFile& file : files) {
        const std::string& bytes = file.target->bytes;
        file.stopOnIoError(file.out.writeRecord(bytes.data(), bytes.size()), iostep::saveWrite);
    }
    for (StagedFile& file : files) file.stopOnIoError(file.out.flush(), iostep::saveFlush);
    for (StagedFile& file : files) file.stopOnIoError(file.out.close(), iostep::saveClose);
    for (const StagedFile& file : files) checkStillRegular(calls, file);
}

// Each directory of the set once, a failure stopping with the first file in
// it.
void flushDirectories(FileCalls& calls, const std::vector<StagedFile>& files) {
    DirectoryFlushFault fault = flushDirectoriesOf(calls, dataPaths(files));
    if (fault.code != kIoOk) files[fault.path].stopOnIoError(fault.code, iostep::saveSyncDirectory);
}

// The renames and the flushes after them run to their end once begun: a
// signal that ends the program is acted on after them. A rename that fails
// puts the old set back before the stop.
void renameTemporaries(FileCalls& calls, std::vector<StagedFile>& files, const SaveRecord& record) {
    FileCalls::CancelHold hold(calls);
    for (StagedFile& file : files) {
        std::string temporary = temporaryPath(file.path);
        int result = retryInterrupted(calls, [&] { return calls.rename(temporary.c_str(), file.path.c_str()); });
        if (result != 0) {
            IoErrorCode code = ioErrorCode(errno, IoAction::rename, file.path);
            rollBackOwnSave(calls, record);
            file.stopOnIoError(code, iostep::saveRename);
        }
    }
    // The new names are on the disk before the links and the record go, and
    // again after: the farewell that follows the save is true after a crash.
    // A name that cannot be removed stays with its record, and the next run
    // removes it.
    LeftoverFault fault = completeRollForward(calls, record);
    if (fault.code != kIoOk) files[fault.file].stopOnIoError(fault.code, iostep::saveSyncDirectory);
}

// What kind of save the directory lets be made once the record is down.
enum class Way { rename, inPlace };

Way prepareRename(FileCalls& calls, std::vector<StagedFile>& files, const SaveRecord& record, bool inPlace) {
    writeRecord(calls, files, record);
    flushDirectories(calls, files);
    std::size_t failed = 0;
    if (keepOldFiles(calls, files, failed)) return Way::rename;
    int error = errno;
    rollBackOwnSave(calls, record);
    if (noLinksHere(error) && inPlace) return Way::inPlace;
    files[failed].stopOnIoError(ioErrorCode(error, IoAction::rename, files[failed].path), iostep::saveKeep);
    return Way::rename;
}

void replaceByRename(FileCalls& calls, std::vector<StagedFile>& files, const SaveRecord& record) {
    try {
        writeTemporaries(calls, files);
        flushDirectories(calls, files);
    } catch (...) {
        for (StagedFile& file : files) file.out = RawFile(calls);
        rollBackOwnSave(calls, record);
        throw;
    }
    renameTemporaries(calls, files, record);
}

// Every file is opened before any is changed, so that a refusal (too many
// open files, a file gone since the check) still leaves the old set whole.
// The record goes over the old bytes before the file is cut to its length,
// so that an old file at least as long needs no more room on the disk.
void writeInPlace(FileCalls& calls, std::vector<StagedFile>& files) {
    std::deque<RawFile> out;
    for (std::size_t i = 0; i < files.size(); ++i) out.emplace_back(calls);
    for (std::size_t i = 0; i < files.size(); ++i) {
        int flags = O_WRONLY | (files[i].exists ? 0 : O_CREAT);
        files[i].stopOnIoError(out[i].open(files[i].target->path, flags), iostep::saveOpen);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& bytes = files[i].target->bytes;
        files[i].stopOnIoError(out[i].writeRecord(bytes.data(), bytes.size()), iostep::saveWrite);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].stopOnIoError(out[i].cut(files[i].target->bytes.size()), iostep::saveCut);
    }
    for (std::size_t i = 0; i < files.size(); ++i) files[i].stopOnIoError(out[i].flush(), iostep::saveFlush);
    for (std::size_t i = 0; i < files.size(); ++i) files[i].stopOnIoError(out[i].close(), iostep::saveClose);
}

// A write beyond the file size limit must come back as a failed write
// (code 101) instead of ending the program with its temporaries left: the
// signal is ignored while the save runs, and its action from before (which
// ends the program) is back once the save is over, however it ends.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        had_ = sigaction(SIGXFSZ, &ignore, &before_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (had_) sigaction(SIGXFSZ, &before_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction before_{};
    bool had_ = false;
};

}  // namespace

void replaceFiles(FileCalls& calls, std::span<const Replacement> targets) {
    FileSizeSignalIgnored fileSizeSignal;
    std::vector<StagedFile> files;
    files.reserve(targets.size());
    for (const Replacement& target : targets) files.emplace_back(calls, target);

    // Everything is decided before anything is made or replaced.
    for (StagedFile& file : files) checkWritable(calls, file);
    auto all = [&](bool (*test)(FileCalls&, const StagedFile&)) {
        return std::all_of(files.begin(), files.end(), [&](const StagedFile& file) { return test(calls, file); });
    };
    const bool byRename = all(mayRename);
    const bool inPlace = all(mayWriteInPlace);
    // Where neither will do, the save goes the way of the renames, and stops
    // where a plain save would too: at the first file it cannot make.
    if (!byRename && inPlace) return writeInPlace(calls, files);
    refuseNamesTaken(calls, files);
    const SaveRecord record = recordOf(files);
    bool made = false;
    try {
        made = prepareRename(calls, files, record, inPlace) == Way::rename;
    } catch (...) {
        rollBackOwnSave(calls, record);
        throw;
    }
    if (!made) return writeInPlace(calls, files);
    replaceByRename(calls, files, record);
}

}  // namespace zentilo
