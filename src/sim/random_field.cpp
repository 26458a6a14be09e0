#include "sim/random_field.h"

namespace zentilo {

// Not built yet: the menu item does nothing until the generator exists.
void generateField() {}

}  // namespace zentilo
