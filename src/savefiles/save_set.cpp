#include "savefiles/save_set.h"

#include <fcntl.h>

#include <array>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/directory_lock.h"
#include "files/file_replacement.h"
#include "files/io_failure.h"
#include "files/raw_file.h"

namespace zentilo {
namespace {

constexpr std::size_t kCounterBytes = 2;

struct SaveFile {
    const char* name;
    std::uint16_t id;
};
constexpr std::array<SaveFile, 3> kSaveFiles = {{
    {kSettingsFileName, iofile::settings},
    {kFieldFileName, iofile::field},
    {kCounterFileName, iofile::counter},
}};

void stopOn(IoErrorCode code, const SaveFile& file, std::uint16_t step) { stopOnIoError(code, {file.id, step}); }

std::string pathIn(const std::string& directory, const char* name) {
    if (directory == ".") return name;
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

// The save files' directory locked, and what an interrupted save left in it
// finished, before the set is read or written.
struct LockSteps {
    bool saving;
    std::uint16_t lock, wait, recover;
};
constexpr LockSteps kSaveSteps = {true, iostep::saveLock, iostep::saveLockWait, iostep::saveRecover};
constexpr LockSteps kLoadSteps = {false, iostep::loadLock, iostep::loadLockWait, iostep::loadRecover};

void lockAndRecover(FileCalls& calls, DirectoryLock& lock, const std::string& directory, const LockSteps& steps) {
    IoErrorCode code = lock.take(directory, DirectoryLock::Kind::exclusive, steps.saving);
    stopOnIoError(code, {iofile::saveDirectory, lock.gaveUp() ? steps.wait : steps.lock});
    const std::uint16_t recoverStep = steps.recover;
    std::vector<std::string> paths;
    for (const SaveFile& file : kSaveFiles) paths.push_back(pathIn(directory, file.name));
    LeftoverFault fault = finishInterruptedReplacements(calls, lock, paths, directory);
    if (fault.code != kIoOk) stopOn(fault.code, kSaveFiles[fault.file], recoverStep);
}

// Every byte of the three files, when all three are there.
std::optional<SaveBytes> readWholeFiles(const std::string& directory, FileCalls& calls) {
    SaveBytes bytes;
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
        RawFile file(calls);
        IoErrorCode code = file.open(pathIn(directory, kSaveFiles[i].name), O_RDONLY);
        if (code == kFileNotFound) return std::nullopt;
        stopOn(code, kSaveFiles[i], iostep::loadOpen);
        char buffer[4096];
        for (;;) {
            ssize_t got = file.readSome(buffer, sizeof buffer);
            if (got < 0) stopOn(ioErrorCode(errno, IoAction::read), kSaveFiles[i], iostep::loadRead);
            if (got <= 0) break;
            bytes[i].append(buffer, static_cast<std::size_t>(got));
        }
        stopOn(file.close(), kSaveFiles[i], iostep::loadClose);
    }
    return bytes;
}

}  // namespace

std::string settingsRecord(const Settings& settings) {
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

std::string fieldRecord(const Field& field) { return std::string(field.cells.begin(), field.cells.end()); }

std::string counterRecord(std::int16_t generation) {
    auto value = static_cast<std::uint16_t>(generation);
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

SaveBytes saveBytesOf(const Game& game) {
    return {settingsRecord(game.settings), fieldRecord(game.liveField), counterRecord(game.state.generation)};
}

std::int16_t counterOf(const SaveBytes& bytes) {
    const std::string& counter = bytes[2];
    if (counter.size() < kCounterBytes) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(counter[0]) | static_cast<std::uint8_t>(counter[1]) << 8);
}

void replaceSaveSetIn(const std::string& directory, const SaveBytes& bytes, FileCalls& calls,
                      const std::function<void(const SaveBytes& old)>& keepOld) {
    Replacement files[3];
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
        files[i] = {pathIn(directory, kSaveFiles[i].name), kSaveFiles[i].id, bytes[i]};
    }
    // One save at a time in the directory, and no read while it runs.
    DirectoryLock lock(calls);
    lockAndRecover(calls, lock, directory, kSaveSteps);
    if (keepOld) {
        if (std::optional<SaveBytes> old = readWholeFiles(directory, calls)) keepOld(*old);
    }
    replaceFiles(calls, files);
}

std::optional<SaveBytes> readSaveBytesIn(const std::string& directory, FileCalls& calls) {
    DirectoryLock lock(calls);
    lockAndRecover(calls, lock, directory, kLoadSteps);
    stopOnIoError(lock.share(), {iofile::saveDirectory, iostep::loadLock});
    return readWholeFiles(directory, calls);
}

void writeSaveSet(const Game& game, FileCalls& calls) { replaceSaveSetIn(".", saveBytesOf(game), calls); }

void readSaveSet(Game& game, FileCalls& calls) {
    // Other programs may read beside this one, but none saves meanwhile.
    DirectoryLock lock(calls);
    lockAndRecover(calls, lock, ".", kLoadSteps);
    stopOnIoError(lock.share(), {iofile::saveDirectory, iostep::loadLock});
    std::array<RawFile, 3> files = {RawFile(calls), RawFile(calls), RawFile(calls)};
    // Write access is asked for although only reading follows: a save file
    // that may not be written cannot be loaded.
    for (std::size_t i = 0; i < files.size(); ++i) {
        stopOn(files[i].open(kSaveFiles[i].name, O_RDWR), kSaveFiles[i], iostep::loadOpen);
    }

    Settings loadedSettings;
    stopOn(files[0].readRecord(&loadedSettings, sizeof loadedSettings), kSaveFiles[0], iostep::loadRead);
    game.settings = loadedSettings;
    Field loadedField;
    stopOn(files[1].readRecord(loadedField.cells.data(), kFieldCells), kSaveFiles[1], iostep::loadRead);
    game.liveField = loadedField;
    std::uint8_t counter[kCounterBytes];
    stopOn(files[2].readRecord(counter, kCounterBytes), kSaveFiles[2], iostep::loadRead);
    game.state.generation = static_cast<std::int16_t>(counter[0] | counter[1] << 8);

    for (std::size_t i = 0; i < files.size(); ++i) stopOn(files[i].close(), kSaveFiles[i], iostep::loadClose);
}

}  // namespace zentilo
