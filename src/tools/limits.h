#pragma once
// The limits screen: the four life limits on a picture of the scale of
// neighbour totals, each raised step by step so that they stay in rising order.
#include <cstdint>

namespace zentilo {

// Runs the screen until ESC or Enter on "POIS", then redraws the menu and
// marks the game modified.
void runLimits();

// Paints the four values and "POIS", the selected entry in yellow.
void paintLimitValues();
// The first value that the limit of the selector (1-4) may not take.
std::uint8_t limitUpperBound(int selector);
// The value to which the limit of the selector (1-4) falls back.
std::uint8_t limitResetValue(int selector);

}  // namespace zentilo
