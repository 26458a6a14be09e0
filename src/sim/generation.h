#pragma once
// One generation of the automaton.
#include <cstdint>

namespace zentilo {

// A neighbour position mapped onto the field, or skipped.
struct WrappedPosition {
    std::uint8_t position;
    bool skip;
};

void nextGeneration();
std::uint8_t newLevel(std::uint8_t column, std::uint8_t row);
WrappedPosition wrapColumn(int column);
WrappedPosition wrapRow(int row);

}  // namespace zentilo
