// The random field generator: its fixed sequence of fields from seed 0.
#include "sim/random_field.h"

#include <gtest/gtest.h>

#include <array>

#include "fresh_run.h"
#include "sim/generation.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

class RandomField : public FreshRun {};

TEST_F(RandomField, TheFirstFieldOfARun) {
    game.state.generation = 123;
    generateRandomField(game);
    const std::uint8_t column0[kFieldRows] = {2, 3, 2, 4, 3, 1, 5, 4, 1, 3, 2, 2, 2, 4, 4, 1, 4, 3};
    const std::uint8_t column1[kFieldRows] = {1, 5, 1, 3, 1, 3, 2, 1, 1, 2, 2, 4, 4, 2, 1, 2, 1, 3};
    for (int row = 0; row < kFieldRows; ++row) {
        EXPECT_EQ(game.liveField.at(0, row), column0[row]) << "row " << row;
        EXPECT_EQ(game.liveField.at(1, row), column1[row]) << "row " << row;
    }
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 246, 224, 236, 231, 53}));
    // One draw for the spread and two for each cell.
    std::uint32_t seed = 0;
    // Replays the generator's own step, seed * 134775813 + 1 modulo 2^32, from seed 0. With 990
    // cells that is 1981 steps. The step visits every 32-bit value before it repeats, so one draw
    // too many or too few leaves a different seed.
    for (int draw = 0; draw < 1 + 2 * kFieldCells; ++draw) seed = seed * 134775813u + 1u;
    EXPECT_EQ(game.random.randomSeed, seed);

    EXPECT_EQ(game.state.generation, 0);
    EXPECT_TRUE(game.state.modified);
    for (auto level : game.priorField.cells) ASSERT_EQ(level, 1);
    for (auto level : game.startField.cells) ASSERT_EQ(level, 1);
}

// The totals differ from those of the first field because the seed carries on from it. If
// stepping, editing or restoring took a draw, the second field would start from another seed and
// these totals would change.
TEST_F(RandomField, TheSecondFieldIsUntouchedByWhatHappensBetween) {
    generateRandomField(game);
    stepGeneration(game);
    game.liveField.at(28, 6) = 5;
    restoreStart(game);
    stepGeneration(game);
    generateRandomField(game);
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 610, 124, 115, 124, 17}));
}

TEST_F(RandomField, RandomBelowZeroGivesZeroAndStillDraws) {
    EXPECT_EQ(game.random.randomBelow(0), 0);
    // A limit of 0 still advances the seed: 0 * 134775813 + 1 = 1.
    EXPECT_EQ(game.random.randomSeed, 1u);
    // The seed is now 134775814, whose upper 16 bits are 2056.
    EXPECT_EQ(game.random.randomBelow(65535), 2056);
}

}  // namespace
}  // namespace zentilo
