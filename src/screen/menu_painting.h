#pragma once
// The main menu in the side panel: its eleven items, each 16 characters, one
// of them highlighted in brown.
#include <string_view>

#include "console/console.h"

namespace zentilo {

constexpr int kMenuItems = 11;

std::string_view menuItemText(int item);  // code page 437, 16 characters
void drawMenuItem(Console& console, int item, bool highlighted);
// The side panel cleared and every item plain.
void drawMenu(Console& console);

}  // namespace zentilo
