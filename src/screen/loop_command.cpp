#include "screen/menu.h"

namespace zentilo {

// Not built yet: the menu item does nothing until the step exists.
void runLoop() {}

}  // namespace zentilo
