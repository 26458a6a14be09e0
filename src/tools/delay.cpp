#include "tools/delay.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void runDelay() {}

}  // namespace zentilo
