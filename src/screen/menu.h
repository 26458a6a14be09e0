#pragma once
// The main menu in the side panel, its key handling and dispatch, and the
// key read that the menu and most tool screens share.
#include <cstdint>
#include <string_view>

namespace zentilo {

constexpr int kMenuItems = 11;

// Waits for a key and reads one code into game.lastKey.
void waitKey();

std::string_view menuItemText(int item);  // code page 437, 16 characters
void drawMenuItem(int item, int highlighted);
void drawMenu();
void handleMenuKey(std::uint8_t key);
void runMenuChoice();

// Item 2: steps generations until a key is pressed.
void runLoop();
// Item 8: brings back the field that stood when stepping last began at 0.
void restoreStartField();

}  // namespace zentilo
