/*
 * Each operation locks the save directory and clears up an interrupted save before it touches the
 * three files. Reading then lowers the lock to shared, while replacing keeps it exclusive through
 * reading the old set, keepOld and the writing. Results go through stopOnIoError with the file and
 * step they belong to, so a failure leaves the operation at that point. The order of kSaveFiles
 * ties paths, ids and bytes together throughout.
 */
#include "savefiles/posix_save_store.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "files/directory_lock.h"
#include "files/file_replacement.h"
#include "files/io_failure.h"
#include "files/raw_file.h"

namespace zentilo {
namespace {

constexpr std::size_t kCounterBytes = 2;

// The current directory gives the bare name; "a" and "a/" both give "a/name".
std::string pathIn(const std::string& directory, const char* name) {
    if (directory == ".") return name;
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

// The save files' directory locked, and an interrupted save left in it
// rolled forward or back, before the set is read or written.
struct LockSteps {
    bool saving;
    std::uint16_t lock, wait, recover;
};
// The same locking code serves saving and loading; the table makes a failure name the step of the
// operation that met it.
constexpr LockSteps kSaveSteps = {true, iostep::saveLock, iostep::saveLockWait, iostep::saveRecover};
constexpr LockSteps kLoadSteps = {false, iostep::loadLock, iostep::loadLockWait, iostep::loadRecover};

void lockAndRecover(FileCalls& calls, DirectoryLock& lock, const std::string& directory, const LockSteps& steps) {
    IoErrorCode code = lock.take(directory, DirectoryLock::Kind::exclusive, steps.saving);
    // A lock given up after waiting is reported as a different step from one that could not be
    // taken.
    stopOnIoError(code, {iofile::saveDirectory, lock.gaveUp() ? steps.wait : steps.lock});
    std::vector<std::string> paths;
    // Built in the order of kSaveFiles, because fault.file is used below as an index into that
    // array.
    for (const SaveFile& file : kSaveFiles) paths.push_back(pathIn(directory, file.name));
    LeftoverFault fault = recoverInterruptedReplacements(calls, lock, paths, directory);
    if (fault.code != kIoOk) stopOnIoError(fault.code, {kSaveFiles[fault.file].id, steps.recover});
}

// The lock taken for reading: exclusive while an interrupted save is
// recovered, then shared, so that other programs may read beside this one.
void lockForReading(FileCalls& calls, DirectoryLock& lock, const std::string& directory) {
    lockAndRecover(calls, lock, directory, kLoadSteps);
    // Sharing comes after recovery, since recovery may change the files and needs the directory to
    // itself.
    stopOnIoError(lock.share(), {iofile::saveDirectory, iostep::loadLock});
}

// Every byte of the three files, when all three are there.
std::optional<SaveBytes> readWholeFiles(const std::string& directory, FileCalls& calls) {
    SaveBytes bytes;
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
        RawFile file(calls);
        IoErrorCode code = file.open(pathIn(directory, kSaveFiles[i].name), O_RDONLY);
        // A missing file means there is no whole set, which is an answer and not a failure; what
        // was read of the earlier files is dropped.
        if (code == kFileNotFound) return std::nullopt;
        stopOnIoError(code, {kSaveFiles[i].id, iostep::loadOpen});
        char buffer[4096];
        for (;;) {
            // Zero is the end of the file and a negative count an error, whose errno is turned
            // into a code before another call can change it.
            ssize_t got = file.readSome(buffer, sizeof buffer);
            if (got < 0) {
                stopOnIoError(ioErrorCode(errno, IoAction::read), {kSaveFiles[i].id, iostep::loadRead});
            }
            if (got <= 0) break;
            bytes[i].append(buffer, static_cast<std::size_t>(got));
        }
        stopOnIoError(file.close(), {kSaveFiles[i].id, iostep::loadClose});
    }
    return bytes;
}

}  // namespace

void PosixSaveStore::replace(const SaveBytes& bytes, const KeepOld& keepOld) {
    Replacement files[3];
    // Prepared before the lock is taken, so other programs do not wait for this copying.
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
        files[i] = {pathIn(directory_, kSaveFiles[i].name), kSaveFiles[i].id, bytes[i]};
    }
    DirectoryLock lock(calls_);
    lockAndRecover(calls_, lock, directory_, kSaveSteps);
    if (keepOld) {
        // If keepOld throws, replaceFiles is not reached and the old set stays in place. With one
        // of the files missing, keepOld is not called.
        if (std::optional<SaveBytes> old = readWholeFiles(directory_, calls_)) keepOld(*old);
    }
    replaceFiles(calls_, files);
}

std::optional<SaveBytes> PosixSaveStore::read() {
    DirectoryLock lock(calls_);
    lockForReading(calls_, lock, directory_);
    return readWholeFiles(directory_, calls_);
}

// Uses the load's steps in its failures, and keeps the lock exclusive because no reading follows.
void PosixSaveStore::recoverInterrupted() {
    DirectoryLock lock(calls_);
    lockAndRecover(calls_, lock, directory_, kLoadSteps);
}

void PosixSaveStore::load(Game& game) {
    // Declared before the files, so on every way out, a throw included, the files are destroyed
    // before the lock.
    DirectoryLock lock(calls_);
    lockForReading(calls_, lock, directory_);
    std::array<RawFile, 3> files = {RawFile(calls_), RawFile(calls_), RawFile(calls_)};
    // Write access is asked for although only reading follows: a save file
    // that may not be written cannot be loaded.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const IoErrorCode code = files[i].open(pathIn(directory_, kSaveFiles[i].name), O_RDWR);
        stopOnIoError(code, {kSaveFiles[i].id, iostep::loadOpen});
    }

    Settings loadedSettings;
    // Each record is read into a local first, so a short file cannot leave half a record in the
    // game. Records already taken over stay when a later one fails.
    stopOnIoError(files[0].readRecord(&loadedSettings, sizeof loadedSettings), {kSaveFiles[0].id, iostep::loadRead});
    game.settings = loadedSettings;
    Field loadedField;
    stopOnIoError(files[1].readRecord(loadedField.cells.data(), kFieldCells), {kSaveFiles[1].id, iostep::loadRead});
    game.liveField = loadedField;
    std::uint8_t counter[kCounterBytes];
    stopOnIoError(files[2].readRecord(counter, kCounterBytes), {kSaveFiles[2].id, iostep::loadRead});
    // Low byte first, then read as signed: 0x2C, 0x01 is 300 and 0xFF, 0xFF is -1.
    game.state.generation = static_cast<std::int16_t>(counter[0] | counter[1] << 8);

    for (std::size_t i = 0; i < files.size(); ++i) {
        // The game is fully loaded by now, yet a failed close still stops the load.
        stopOnIoError(files[i].close(), {kSaveFiles[i].id, iostep::loadClose});
    }
}

}  // namespace zentilo
