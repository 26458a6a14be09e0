#pragma once
// The random field generator and its fixed pseudo-random sequence.
#include <cstdint>

namespace zentilo {

void generateField();
std::uint16_t randomBelow(std::uint16_t n);

}  // namespace zentilo
