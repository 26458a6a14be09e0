#include "tools/editor.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void runEditor() {}

}  // namespace zentilo
