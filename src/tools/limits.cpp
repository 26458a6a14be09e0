#include "tools/limits.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void runLimits() {}

}  // namespace zentilo
