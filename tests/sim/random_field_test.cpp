// The random field generator: its fixed sequence of fields from seed 0.
#include "sim/random_field.h"

#include <gtest/gtest.h>

#include <array>

#include "commands/generator.h"
#include "commands/restore.h"
#include "commands/step.h"
#include "screen/painting.h"
#include "sim/fresh_run.h"
#include "sim/generation.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

class RandomField : public FreshRun {};

TEST_F(RandomField, TheFirstFieldOfARun) {
    game.state.generation = 123;
    generateField(game, console);
    const std::uint8_t column2[kFieldRows] = {2, 3, 2, 4, 3, 1, 5, 4, 1, 3, 2, 2, 2, 4, 4, 1, 4, 3};
    const std::uint8_t column3[kFieldRows] = {1, 5, 1, 3, 1, 3, 2, 1, 1, 2, 2, 4, 4, 2, 1, 2, 1, 3};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        EXPECT_EQ(game.liveField.at(2, row), column2[row - kFirstRow]) << "row " << row;
        EXPECT_EQ(game.liveField.at(3, row), column3[row - kFirstRow]) << "row " << row;
    }
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 246, 224, 236, 231, 53}));
    // One draw for the spread and two for each cell.
    std::uint32_t seed = 0;
    for (int draw = 0; draw < 1 + 2 * kFieldCells; ++draw) seed = seed * 134775813u + 1u;
    EXPECT_EQ(game.random.randomSeed, seed);

    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    EXPECT_EQ(game.state.modified, 1);
    EXPECT_EQ(textAt(25, 24, 34), cp("Generoin...                       "));
    EXPECT_EQ(cell(2, 10), (Cell{'@', lightCyan, false, blue}));  // level 5
    EXPECT_EQ(cell(3, 4), (Cell{'@', blue, false, blue}));        // level 1
    for (auto level : game.priorField.cells) ASSERT_EQ(level, 1);
    for (auto level : game.startField.cells) ASSERT_EQ(level, 1);
}

TEST_F(RandomField, TheSecondFieldIsUntouchedByWhatHappensBetween) {
    generateField(game, console);
    nextGeneration(game, console);
    game.liveField.at(30, 10) = 5;
    restoreStartField(game, console);
    nextGeneration(game, console);
    generateField(game, console);
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 610, 124, 115, 124, 17}));
}

TEST_F(RandomField, RandomBelowZeroGivesZeroAndStillDraws) {
    EXPECT_EQ(game.random.randomBelow(0), 0);
    EXPECT_EQ(game.random.randomSeed, 1u);
    // The seed is now 134775814, whose upper 16 bits are 2056.
    EXPECT_EQ(game.random.randomBelow(65535), 2056);
}

}  // namespace
}  // namespace zentilo
