#pragma once
// The PC text palette by its console numbers: text colours 0-15, backgrounds
// 0-7.
#include <cstdint>

namespace zentilo {

enum class Colour : std::uint8_t {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    lightGrey = 7,
    darkGrey = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    white = 15,
};

constexpr int colourNumber(Colour colour) { return static_cast<int>(colour); }

}  // namespace zentilo
