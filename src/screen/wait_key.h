#pragma once
// The key read that the main loop and most tool screens share.
#include <cstdint>

#include "console/console.h"

namespace zentilo {

// Waits for a key and reads one code. An arrow key takes two calls: its 0,
// then its scan code.
inline std::uint8_t waitKey(Console& console) { return console.readKeyCode(); }

}  // namespace zentilo
