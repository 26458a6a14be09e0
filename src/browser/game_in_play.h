#pragma once
// What the page reads of the game a run plays, through calls of its own
// rather than by reading the program's memory: the counter and the modified
// mark it watches, and the game as the three save files' bytes, exactly what
// a confirmed quit would write, for the page to keep aside when a run ends
// any other way or its tab closes. The page holds the game's address only as
// a handle for these calls.
#include <cstddef>
#include <cstdint>

#include "sim/world.h"

namespace zentilo {

// The three save files one after the other: settings, field, counter.
inline constexpr std::size_t kGameInPlaySize = 10 + 990 + 2;

}  // namespace zentilo

extern "C" {

int zentilo_game_generation(const zentilo::Game* game);
int zentilo_game_modified(const zentilo::Game* game);
// Writes the kGameInPlaySize bytes of the save files into `out`.
void zentilo_game_save_files(const zentilo::Game* game, std::uint8_t* out);

}
