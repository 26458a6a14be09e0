#include "savefiles/save_files.h"

namespace zentilo {

// Not built yet: the menu item does nothing until the save files exist.
void saveGame() {}
void loadGame() {}

}  // namespace zentilo
