/*
 * Saves and loads the game held in the globals settings, liveField and game, as three files in the
 * current directory. Saving turns all of it into byte strings and hands them to replaceFiles
 * together. Loading opens all the files, takes over one record after another, closes them and then
 * repaints the screen.
 */
#include "savefiles/save_files.h"

#include <fcntl.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "savefiles/file_replacement.h"
#include "savefiles/io_error.h"
#include "savefiles/raw_file.h"
#include "screen/painting.h"
#include "sim/world.h"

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

}  // namespace

std::string settingsRecord() {
    // The bytes of the object in memory are the file format, so changing the members of Settings
    // changes which files can be read.
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

std::string fieldRecord() { return std::string(liveField.cells.begin(), liveField.cells.end()); }

std::string counterRecord() {
    // Made unsigned before it is split, low byte first: 300 gives 0x2C, 0x01, and -1 gives 0xFF,
    // 0xFF.
    auto value = static_cast<std::uint16_t>(game.generation);
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

void saveGame() {
    // In the order of kSaveFiles, since the loop below pairs them by index.
    const std::string records[] = {settingsRecord(), fieldRecord(), counterRecord()};
    Replacement files[3];
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) files[i] = {kSaveFiles[i].name, kSaveFiles[i].id, records[i]};
    replaceFiles(files);
}

void loadGame() {
    showStatus(statusLoading);
    std::array<RawFile, 3> files;
    // Write access is asked for although only reading follows: a save file
    // that may not be written cannot be loaded.
    for (std::size_t i = 0; i < files.size(); ++i) {
        stopOn(files[i].open(kSaveFiles[i].name, O_RDWR), kSaveFiles[i], iostep::loadOpen);
    }

    Settings loadedSettings;
    // Read into a local, so a short file leaves the settings as they were; a failure in a later
    // file does not undo them.
    stopOn(files[0].readRecord(&loadedSettings, sizeof loadedSettings), kSaveFiles[0], iostep::loadRead);
    settings = loadedSettings;
    Field loadedField;
    stopOn(files[1].readRecord(loadedField.cells.data(), kFieldCells), kSaveFiles[1], iostep::loadRead);
    liveField = loadedField;
    std::uint8_t counter[kCounterBytes];
    stopOn(files[2].readRecord(counter, kCounterBytes), kSaveFiles[2], iostep::loadRead);
    game.generation = static_cast<std::int16_t>(counter[0] | counter[1] << 8);

    // The field is drawn after the closes, so a load that fails earlier does not repaint it.
    for (std::size_t i = 0; i < files.size(); ++i) stopOn(files[i].close(), kSaveFiles[i], iostep::loadClose);
    drawField();
    showGeneration();
}

}  // namespace zentilo
