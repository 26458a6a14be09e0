#include "tools/options.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void runOptions() {}

}  // namespace zentilo
