#pragma once
// The saved game: settings, field and counter in three small files of raw
// bytes in the current directory, each holding exactly its one record.
#include <string>

namespace zentilo {

inline constexpr const char* kSettingsFileName = "zensave.cnf";  // the 10 settings bytes
inline constexpr const char* kFieldFileName = "zensave.fld";     // the 990 cells, column by column
inline constexpr const char* kCounterFileName = "zensave.gnr";   // the counter, int16 little-endian

// Writes the three files. A failure stops the program with the old files
// still standing (see replaceFiles).
void saveGame();
// Reads the three files back and paints the field and the counter. Nothing
// is checked: the bytes are taken as they stand. A failure stops the program.
void loadGame();

// The records as they are written.
std::string settingsRecord();
std::string fieldRecord();
std::string counterRecord();

}  // namespace zentilo
