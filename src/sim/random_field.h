#pragma once
// The random field generator and its fixed pseudo-random sequence.
#include <cstdint>

namespace zentilo {

// The generator's state: 0 at start and never reseeded, so every run makes the
// same sequence of fields. Only randomBelow changes it (tests set it back).
extern std::uint32_t randomSeed;

// Fills liveField with a random pattern and sets the counter to 0.
void generateField();
// 0 to n - 1 (0 when n is 0); advances the seed in every case.
std::uint16_t randomBelow(std::uint16_t n);

}  // namespace zentilo
