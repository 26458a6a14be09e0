#include "savefiles/save_set.h"

#include <fcntl.h>

#include <array>
#include <cstdint>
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

// The save files' directory locked, and what an interrupted save left in it
// finished, before the set is read or written.
void lockAndRecover(FileCalls& calls, DirectoryLock& lock, std::uint16_t lockStep, std::uint16_t recoverStep) {
    stopOnIoError(lock.take(".", DirectoryLock::Kind::exclusive), {iofile::saveDirectory, lockStep});
    std::vector<std::string> paths;
    for (const SaveFile& file : kSaveFiles) paths.emplace_back(file.name);
    LeftoverFault fault = finishInterruptedReplacements(calls, lock, paths);
    if (fault.code != kIoOk) stopOn(fault.code, kSaveFiles[fault.file], recoverStep);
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

void writeSaveSet(const Game& game, FileCalls& calls) {
    const std::string records[] = {settingsRecord(game.settings), fieldRecord(game.liveField),
                                   counterRecord(game.state.generation)};
    Replacement files[3];
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) files[i] = {kSaveFiles[i].name, kSaveFiles[i].id, records[i]};
    // One save at a time in the directory, and no read while it runs.
    DirectoryLock lock(calls);
    lockAndRecover(calls, lock, iostep::saveLock, iostep::saveRecover);
    replaceFiles(calls, files);
}

void readSaveSet(Game& game, FileCalls& calls) {
    // Other programs may read beside this one, but none saves meanwhile.
    DirectoryLock lock(calls);
    lockAndRecover(calls, lock, iostep::loadLock, iostep::loadRecover);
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
