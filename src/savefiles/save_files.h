#pragma once
// The saved game: settings, field and counter in three small files of raw
// bytes in the current directory.

namespace zentilo {

void saveGame();
void loadGame();

}  // namespace zentilo
