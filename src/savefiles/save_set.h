#pragma once
// The saved game: settings, field and counter in three small files of raw
// bytes in the current directory, each holding exactly its one record.
#include <string>

#include "files/file_calls.h"
#include "sim/world.h"

namespace zentilo {

inline constexpr const char* kSettingsFileName = "zensave.cnf";  // the 10 settings bytes
inline constexpr const char* kFieldFileName = "zensave.fld";     // the 990 cells, column by column
inline constexpr const char* kCounterFileName = "zensave.gnr";   // the counter, int16 little-endian

// Writes the three files as one set (see replaceFiles for how a failure
// leaves them), holding the directory's lock, once what an interrupted save
// left there is finished. A failure throws IoFailure.
void writeSaveSet(const Game& game, FileCalls& calls);
// Reads the three files into the settings, the live field and the counter,
// in that order, after finishing what an interrupted save left and holding
// the directory's lock shared, so that no save runs meanwhile. Nothing is
// checked: the bytes are taken as they stand. A failure throws IoFailure;
// what was read before it has been taken.
void readSaveSet(Game& game, FileCalls& calls);

// The records as they are written.
std::string settingsRecord(const Settings& settings);
std::string fieldRecord(const Field& field);
std::string counterRecord(std::int16_t generation);

}  // namespace zentilo
