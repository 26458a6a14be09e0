#pragma once
// The fixed pseudo-random sequence of the field generator.
#include <cstdint>

namespace zentilo {

// A 32-bit linear congruential generator that starts from 0 and is never
// reseeded, so every run makes the same sequence of numbers.
class RandomGenerator {
public:
    // 0 to n - 1 (0 when n is 0); advances the seed in every case.
    std::uint16_t randomBelow(std::uint16_t n) {
        randomSeed = randomSeed * 134775813u + 1u;
        if (n == 0) return 0;
        // The upper half of the state is the better half.
        return static_cast<std::uint16_t>((randomSeed >> 16) % n);
    }

    std::uint32_t randomSeed = 0;
};

}  // namespace zentilo
