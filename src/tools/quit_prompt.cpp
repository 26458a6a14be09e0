#include "tools/quit_prompt.h"

namespace zentilo {

// Not built yet: the menu item does nothing until this screen exists.
void confirmQuit() {}

}  // namespace zentilo
