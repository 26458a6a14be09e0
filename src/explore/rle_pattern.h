#pragma once
// A game as extended RLE text, the multi-state form that cellular-automaton
// tools read: level 1 is state 0 ('.'), levels 2 to 5 are states 1 to 4
// ('A' to 'D'); rows end with '$', a run count goes before its cell, and '!'
// ends the pattern. The settings and the counter travel in one comment line,
// "#C zentilo limits=9,14,18,22 join-edges=lr,tb count-self=no delay=0
// generation=0", so that a set written out and read back is the same set
// byte for byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/world.h"

namespace zentilo {

// What an RLE text holds for the save set.
struct RlePattern {
    Settings settings;
    Field field;
    std::int16_t generation;
};

// True when every cell holds a level of 1 to 5, the levels RLE can carry.
bool fieldHasOnlyLevels(const Field& field);
// The whole field as RLE, 55 x 18, with the settings comment; the field
// must hold only levels 1 to 5.
std::string writeRle(const RlePattern& pattern);
// The comment line's text after "#C ", without a line end.
std::string settingsComment(const Settings& settings, std::int16_t generation);

struct RleReadOptions {
    // The level a plain two-state file's live cell ('o') becomes.
    CellLevel liveLevel = 5;
    // The field column and row (from 0) of the pattern's top left corner;
    // without it a smaller pattern is centred.
    std::optional<std::pair<int, int>> at;
    // Keep the part of a larger pattern that falls on the field.
    bool crop = false;
};

struct RleError {
    int line;    // from 1
    int column;  // from 1, in bytes
    std::string message;
};

struct RleReadResult {
    std::optional<RlePattern> pattern;  // set when there was no error
    RleError error;
    // Things read but not used, to be told to the user (a header's rule).
    std::vector<std::string> notes;
};

// Reads RLE text, lines ended by LF or CRLF. Without a settings comment the
// settings are the defaults and the counter 0.
RleReadResult readRle(std::string_view text, const RleReadOptions& options);

}  // namespace zentilo
