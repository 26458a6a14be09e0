/*
 * Works on the three optional strings in `files`, after first throwing any failure set by
 * failNext. Loading fills the game record by record, so a short later file stops it with the
 * earlier records already taken over.
 */
#include "savefiles/memory_save_store.h"

#include <cstring>

namespace zentilo {
namespace {

// The first bytes of a file into the record; a file too short for it stops
// the load as a read past the end of a file on the disk does.
void takeRecord(const std::string& file, void* record, std::size_t size, const SaveFile& which) {
    if (file.size() < size) {
        // The bytes that are there still reach the caller's record, which in load is a local, so
        // the game does not see them.
        std::memcpy(record, file.data(), file.size());
        stopOnIoError(kDiskReadError, {which.id, iostep::loadRead});
    }
    std::memcpy(record, file.data(), size);
}

}  // namespace

void MemorySaveStore::stopOnFailure() {
    if (!failure_) return;
    const IoFailure failure = *failure_;
    // Cleared before the throw, so one failNext stops one operation and the next runs normally.
    failure_.reset();
    throw failure;
}

void MemorySaveStore::load(Game& game) {
    stopOnFailure();
    // All three are checked first, so a missing file leaves the game untouched.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) stopOnIoError(kFileNotFound, {kSaveFiles[i].id, iostep::loadOpen});
    }
    Settings loadedSettings;
    takeRecord(*files[0], &loadedSettings, sizeof loadedSettings, kSaveFiles[0]);
    game.settings = loadedSettings;
    Field loadedField;
    takeRecord(*files[1], loadedField.cells.data(), kFieldCells, kSaveFiles[1]);
    game.liveField = loadedField;
    std::uint8_t counter[2];
    takeRecord(*files[2], counter, sizeof counter, kSaveFiles[2]);
    // Low byte first: 0x2C, 0x01 gives 300, and 0xFF, 0xFF gives -1.
    game.state.generation = static_cast<std::int16_t>(counter[0] | counter[1] << 8);
}

std::optional<SaveBytes> MemorySaveStore::read() {
    stopOnFailure();
    SaveBytes bytes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) return std::nullopt;
        bytes[i] = *files[i];
    }
    return bytes;
}

void MemorySaveStore::replace(const SaveBytes& bytes, const KeepOld& keepOld) {
    stopOnFailure();
    if (keepOld) {
        if (std::optional<SaveBytes> old = read()) keepOld(*old);
    }
    // Runs before the files change; if it throws, the old set stays and nothing is counted.
    if (onReplace) onReplace();
    files = {bytes[0], bytes[1], bytes[2]};
    ++replacements;
}

void MemorySaveStore::recoverInterrupted() { stopOnFailure(); }

}  // namespace zentilo
