/*
 * Packs a game into the three byte strings of a save and reads the counter back out of them.
 * kSaveFiles, saveBytesOf and the index in counterOf rely on the same order, so they must change
 * together.
 */
#include "savefiles/save_set.h"

#include <cstdint>
#include <cstring>

#include "files/io_failure.h"

namespace zentilo {

const std::array<SaveFile, 3> kSaveFiles = {{
    {kSettingsFileName, iofile::settings},
    {kFieldFileName, iofile::field},
    {kCounterFileName, iofile::counter},
}};

std::string settingsRecord(const Settings& settings) {
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

std::string fieldRecord(const Field& field) { return std::string(field.cells.begin(), field.cells.end()); }

std::string counterRecord(std::int16_t generation) {
    // Split as unsigned, so a negative counter keeps its bit pattern: -2 is 0xFFFE and goes out as
    // FE, FF.
    auto value = static_cast<std::uint16_t>(generation);
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

SaveBytes saveBytesOf(const Game& game) {
    return {settingsRecord(game.settings), fieldRecord(game.liveField), counterRecord(game.state.generation)};
}

std::int16_t counterOf(const SaveBytes& bytes) {
    const std::string& counter = bytes[2];
    if (counter.size() < 2) return 0;
    // Without the casts to uint8_t, a signed char of 0x80 or more would sign-extend and corrupt
    // the other byte.
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(counter[0]) | static_cast<std::uint8_t>(counter[1]) << 8);
}

}  // namespace zentilo
