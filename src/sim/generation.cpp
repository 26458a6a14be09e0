#include "sim/generation.h"

namespace zentilo {

// Not built yet: the menu item does nothing until the step exists.
void nextGeneration() {}

}  // namespace zentilo
