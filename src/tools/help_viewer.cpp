#include "tools/help_viewer.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void runHelp() {}

}  // namespace zentilo
