#pragma once
// What the page reads of the game a run plays, through calls of its own
// rather than by reading the program's memory: the counter and the modified
// mark it watches, and the game as the three save files' bytes, exactly what
// a confirmed quit would write, for the page to keep aside when a run ends
// any other way or its tab closes. The page holds the game's address only as
// a handle for these calls.
#include <cstdint>

#include "sim/world.h"

extern "C" {

int zentilo_game_generation(const zentilo::Game* game);
int zentilo_game_modified(const zentilo::Game* game);
// The save file numbered `file` (0 settings, 1 field, 2 counter, the order
// of the page's names) as the game would be saved now: its length, and its
// bytes written into `out` unless that is null.
int zentilo_game_save_file(const zentilo::Game* game, int file, std::uint8_t* out);

}
