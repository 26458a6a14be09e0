#pragma once
// How a run ended, and what is done for the game in play when it ended in
// any way but the confirmed quit: kept as a rescue set (savefiles/
// rescue_sets.h), so that no game is lost.
#include <string>

#include "console/console.h"
#include "program/menu.h"
#include "sim/world.h"

namespace zentilo {

struct ProgramEnd {
    int status = 0;
    std::string line;  // the "Runtime error" line, after a failed file operation
};

// As runProgram (main_program.h), telling how the run ended.
ProgramEnd runProgramToEnd(Game& game, Console& console, ProgramFiles files);

// What ended the run, in words, as a rescue set's list shows it: the
// "Runtime error" line, "Ctrl-C", "hang-up (SIGHUP)", "signal 15 (SIGTERM)".
std::string endingDescription(const ProgramEnd& end);

// Whether the game in play is kept: not after the confirmed quit (status 0),
// not when nothing changed it.
bool keepsGame(const Game& game, const ProgramEnd& end);

// Keeps the game as a new rescue set, in a process of its own that is given
// at most a second, so that a hung or failing file system never holds up
// the ending; returns the set's directory, or "" when none could be made.
std::string keepGameInPlay(const Game& game, const std::string& ending);

// The line said on standard error, after the ending, where a set was kept.
std::string keptGameLine(const std::string& directory);

}  // namespace zentilo
