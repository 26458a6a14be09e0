#pragma once
// The one-byte key codes the program reads. A key with a character gives its
// code; a key without one (an arrow) gives 0 and then its scan code. The
// scan codes of the arrows are also the codes of capital letters, so typing
// that letter acts wherever the arrow's second code acts: in the options
// screen the Left arrow's 75 is a 'K' and answers yes.
#include <cstdint>

namespace zentilo::key {

constexpr std::uint8_t extended = 0;  // the first code of an arrow key
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t space = 32;
constexpr std::uint8_t up = 72;     // 'H'
constexpr std::uint8_t left = 75;   // 'K'
constexpr std::uint8_t right = 77;  // 'M'
constexpr std::uint8_t down = 80;   // 'P'

}  // namespace zentilo::key
