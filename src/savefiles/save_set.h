#pragma once
// The saved game: settings, field and counter in three small files of raw
// bytes in the current directory, each holding exactly its one record.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "files/file_calls.h"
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

// Writes the bytes as the set in the directory ("." the current one), under
// its lock and once what an interrupted save left is finished; keepOld is
// first given the set that stands there, when all three files do, read
// under the same lock (a rescue set keeps it). A failure throws IoFailure.
void replaceSaveSetIn(const std::string& directory, const SaveBytes& bytes, FileCalls& calls,
                      const std::function<void(const SaveBytes& old)>& keepOld = {});
// The set in the directory, each file whole, under its shared lock; empty
// when one of the three is missing. A failure to read throws IoFailure.
std::optional<SaveBytes> readSaveBytesIn(const std::string& directory, FileCalls& calls);
// The counter a set's bytes hold (0 when the file is short).
std::int16_t counterOf(const SaveBytes& bytes);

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
