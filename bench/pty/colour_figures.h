#pragma once
// Bytes per generation in each colour mode, the program's renderer set up for
// xterm-256color (its REP included) side by side with ncurses in the same
// mode; and the time the terminal's description takes to look up.
#include <vector>

#include "field_sequences.h"
#include "terminal/terminal_profile.h"

namespace zentilo::bench {

struct ModeBytes {
    ColourMode mode;
    FieldSequence sequence;
    double program = 0;  // bytes per generation
    double ncurses = 0;
};
std::vector<ModeBytes> measureColourModes(int generations);

// The profile the program takes on xterm-256color, in the colour mode.
TerminalProfile xtermProfile(ColourMode mode);

// Bytes per generation of the program's renderer alone, set up as the
// program sets it up for each of the terminfo entries people meet (no bce,
// 8 colours, the Linux console, monochrome), in a UTF-8 locale.
struct EntryBytes {
    const char* entry;
    ColourMode mode;
    FieldSequence sequence;
    double program = 0;
};
std::vector<EntryBytes> measureEntries(int generations);

// The median time of the program's start-up look-up (terminfo, colours,
// glyphs) in microseconds, over the runs.
double measureProfileLookupMicros(int runs);

}  // namespace zentilo::bench
