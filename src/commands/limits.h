#pragma once
// Menu item 3, the limits screen: the four life limits on a picture of the
// scale of neighbour totals, each raised step by step so that they stay in
// rising order.
#include <cstdint>

#include "console/console.h"
#include "sim/world.h"

namespace zentilo {

// Runs the screen until ESC or Enter on "POIS", then redraws the menu and
// marks the game modified.
void runLimits(Game& game, Console& console);

// The entries of the screen: 1-4 name limit1 to limit4, 5 the exit entry.
constexpr std::int8_t kExitEntry = 5;

// Paints the four values and "POIS", the selected entry in yellow.
void paintLimitValues(Console& console, const Settings& settings, int selector);
// The first value that the limit of the selector (1-4) may not take.
std::uint8_t limitUpperBound(const Settings& settings, int selector);
// The value to which the limit of the selector (1-4) falls back.
std::uint8_t limitResetValue(const Settings& settings, int selector);

}  // namespace zentilo
