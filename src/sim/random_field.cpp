#include "sim/random_field.h"

#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {

std::uint32_t randomSeed = 0;

// A 32-bit linear congruential generator; its upper half is the better half.
std::uint16_t randomBelow(std::uint16_t n) {
    randomSeed = randomSeed * 134775813u + 1u;
    if (n == 0) return 0;
    return static_cast<std::uint16_t>((randomSeed >> 16) % n);
}

namespace {

// b is 1 to spread; the level is always drawn, so that every cell takes two
// draws and the sequence of fields does not depend on what came out.
CellLevel randomLevel(std::uint8_t spread) {
    auto b = static_cast<std::uint8_t>(1 + randomBelow(spread));
    auto level = static_cast<CellLevel>(b == 3 ? 1 + randomBelow(5) : 1 + randomBelow(4));
    return b > 4 ? 1 : level;
}

}  // namespace

void generateField() {
    showStatus(statusGenerating);
    // The larger the spread, the more cells are forced empty.
    auto spread = static_cast<std::uint8_t>(4 + randomBelow(20));
    for (int column = kFirstColumn; column <= kLastColumn; ++column) {
        for (int row = kFirstRow; row <= kLastRow; ++row) liveField.at(column, row) = randomLevel(spread);
    }
    drawField();
    game.generation = 0;
    showGeneration();
    game.modified = 1;
}

}  // namespace zentilo
