#include "sim/random_field.h"

namespace zentilo {
namespace {

// b is 1 to spread; the level is always drawn, so that every cell takes two
// draws and the sequence of fields does not depend on what came out.
CellLevel randomLevel(RandomGenerator& random, std::uint8_t spread) {
    auto b = static_cast<std::uint8_t>(1 + random.randomBelow(spread));
    auto level = static_cast<CellLevel>(b == 3 ? 1 + random.randomBelow(5) : 1 + random.randomBelow(4));
    return b > 4 ? 1 : level;
}

}  // namespace

void generateRandomField(Game& game) {
    // The larger the spread, the more cells are forced empty.
    auto spread = static_cast<std::uint8_t>(4 + game.random.randomBelow(20));
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) game.liveField.at(column, row) = randomLevel(game.random, spread);
    }
    game.state.generation = 0;
    game.state.modified = true;
}

}  // namespace zentilo
