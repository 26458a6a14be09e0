#pragma once
// The saved game's bytes: settings, field and counter in three small files
// of raw bytes, each holding exactly its one record; where the set lives is
// the store's business (save_store.h).
#include <array>
#include <string>

#include "sim/world.h"

namespace zentilo {

inline constexpr const char* kSettingsFileName = "zensave.cnf";  // the 10 settings bytes
inline constexpr const char* kFieldFileName = "zensave.fld";     // the 990 cells, column by column
inline constexpr const char* kCounterFileName = "zensave.gnr";   // the counter, int16 little-endian

// The three files' bytes as they stand (or are to be written), in the order
// settings, field, counter.
using SaveBytes = std::array<std::string, 3>;

// The records of a game as a save writes them.
SaveBytes saveBytesOf(const Game& game);

// The three files of a set, in the order of SaveBytes, each with its group
// in the error line (io_failure.h).
struct SaveFile {
    const char* name;
    std::uint16_t id;
};
extern const std::array<SaveFile, 3> kSaveFiles;

// The counter a set's bytes hold (0 when the file is short).
std::int16_t counterOf(const SaveBytes& bytes);

// The records as they are written.
std::string settingsRecord(const Settings& settings);
std::string fieldRecord(const Field& field);
std::string counterRecord(std::int16_t generation);

}  // namespace zentilo
