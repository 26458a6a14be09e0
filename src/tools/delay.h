#pragma once
// The delay screen: sets the loop's pause after each generation, in units of
// 20 ms, with the up and down arrows.

namespace zentilo {

// Runs the screen until ESC, then redraws the menu. The delay changes at once,
// key by key; the game is not marked modified.
void runDelay();

}  // namespace zentilo
