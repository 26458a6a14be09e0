// The generation step: the rule, the edges, the clamp, the start snapshot and
// the counter, and the fast compute pass against the cell-by-cell rule.
#include "sim/generation.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

#include "commands/generator.h"
#include "commands/restore.h"
#include "commands/step.h"
#include "screen/painting.h"
#include "sim/fresh_run.h"
#include "sim/random_field.h"
#include "sim/reference_rule.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

class GenerationStep : public FreshRun {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i) nextGeneration(game, console);
    }
};

TEST_F(GenerationStep, OneDefaultStepOfTheFirstGeneratedField) {
    generateField(game, console);
    nextGeneration(game, console);
    const std::uint8_t column2[kFieldRows] = {1, 3, 1, 4, 4, 1, 5, 4, 1, 4, 2, 2, 2, 4, 4, 1, 4, 4};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        EXPECT_EQ(game.liveField.at(2, row), column2[row - kFirstRow]) << "row " << row;
    }
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 319, 225, 213, 171, 62}));
}

// A cell of level 2 on a field of 1s, with limits that make its total show:
// it stays 2 only when the total is exactly `total`, falls to 1 below it and
// rises to 3 above it (its own level does not count).
std::function<void(Game&)> probeTotal(int column, int row, int total) {
    return [=](Game& game) {
        game.liveField.at(column, row) = 2;
        game.settings.limit1 = static_cast<std::uint8_t>(total);
        game.settings.limit2 = static_cast<std::uint8_t>(total + 1);
        game.settings.limit3 = 255;
        game.settings.limit4 = 255;
    };
}

std::function<void(Game&)> joins(std::uint8_t flag, std::function<void(Game&)> then) {
    return [=](Game& game) {
        game.settings.joinLeftRight = flag;
        game.settings.joinTopBottom = flag;
        then(game);
    };
}

TEST_F(GenerationStep, Rules) {
    struct Expect {
        int column, row;
        CellLevel level;
    };
    struct Case {
        const char* what;
        CellLevel fill;
        std::function<void(Game&)> setUp;
        int steps;
        std::vector<Expect> cells;
        int others;  // the level of every cell not listed, -1 when not checked
    };
    const auto nothing = [](Game&) {};
    const Case cases[] = {
        {"all 1 stays 1 (total 8, 0 clamps to 1)", 1, nothing, 1, {}, 1},
        {"all 1 stays 1 with countSelf (total 9)", 1, [](Game& game) { game.settings.countSelf = 1; }, 1, {}, 1},
        {"any non-zero countSelf counts", 1, [](Game& game) { game.settings.countSelf = 200; }, 1, {}, 1},
        {"all 2 becomes 3 (total 16)", 2, nothing, 1, {}, 3},
        {"then 2 again (total 24)", 2, nothing, 2, {}, 2},
        {"and 3 again", 2, nothing, 3, {}, 3},
        {"lone 5, step 1", 1, [](Game& game) { game.liveField.at(30, 12) = 5; }, 1, {{30, 12, 4}}, 1},
        {"lone 5, step 2", 1, [](Game& game) { game.liveField.at(30, 12) = 5; }, 2, {{30, 12, 3}}, 1},
        {"lone 5, step 3", 1, [](Game& game) { game.liveField.at(30, 12) = 5; }, 3, {{30, 12, 2}}, 1},
        {"lone 5, step 4", 1, [](Game& game) { game.liveField.at(30, 12) = 5; }, 4, {}, 1},
        {"5 in the rising band stays 5", 1,
         [](Game& game) {
             game.liveField.at(10, 10) = 5;
             game.liveField.at(9, 10) = 4;
             game.liveField.at(11, 10) = 4;
         },
         1, {{10, 10, 5}}, -1},
        {"1 in the upper falling band stays 1 (total 24)", 3, [](Game& game) { game.liveField.at(10, 10) = 1; }, 1,
         {{10, 10, 1}}, -1},
        {"joins off: corner total 3", 1, joins(0, probeTotal(2, 4, 3)), 1, {{2, 4, 2}}, -1},
        {"joins off: other corner total 3", 1, joins(0, probeTotal(56, 21, 3)), 1, {{56, 21, 2}}, -1},
        {"joins off: left edge total 5", 1, joins(0, probeTotal(2, 12, 5)), 1, {{2, 12, 2}}, -1},
        {"joins off: bottom edge total 5", 1, joins(0, probeTotal(30, 21, 5)), 1, {{30, 21, 2}}, -1},
        {"joins off: inner total 8", 1, joins(0, probeTotal(30, 12, 8)), 1, {{30, 12, 2}}, -1},
        {"join flags of 2 do not join", 1, joins(2, probeTotal(2, 4, 3)), 1, {{2, 4, 2}}, -1},
        {"only left-right joined: corner total 5", 1,
         [](Game& game) {
             game.settings.joinTopBottom = 0;
             probeTotal(2, 4, 5)(game);
         },
         1, {{2, 4, 2}}, -1},
        {"joins on: the corner reads exactly its 8 torus neighbours", 0,
         [](Game& game) {
             // Distinct weights: any neighbour missed, read twice or read
             // from the wrong place changes the total of 227.
             const Expect weights[] = {{56, 21, 1}, {56, 4, 2}, {56, 5, 4}, {2, 21, 8},
                                       {2, 5, 16}, {3, 21, 32}, {3, 4, 64}, {3, 5, 100}};
             for (const auto& w : weights) game.liveField.at(w.column, w.row) = w.level;
             probeTotal(2, 4, 227)(game);
         },
         1, {{2, 4, 2}}, -1},
        {"limits out of order: 16 < limit1 30 already lowers", 2,
         [](Game& game) {
             game.settings.limit1 = 30;
             game.settings.limit2 = 10;
         },
         1, {}, 1},
        {"loaded level 0 below limit1: 255 clamps to 5", 1, [](Game& game) { game.liveField.at(10, 10) = 0; }, 1,
         {{10, 10, 5}}, -1},
        {"loaded level 255 in the rising band: 0 clamps to 1", 1,
         [](Game& game) {
             game.liveField.at(30, 10) = 255;
             game.liveField.at(29, 10) = 4;
             game.liveField.at(31, 10) = 4;
         },
         1, {{30, 10, 1}}, -1},
        {"the total wraps at 256: 270 counts as 14 and rises", 1,
         [](Game& game) {
             game.liveField.at(30, 10) = 2;
             game.liveField.at(29, 10) = 255;
             game.liveField.at(31, 10) = 4;
             game.liveField.at(30, 9) = 4;
             game.liveField.at(30, 11) = 3;
         },
         1, {{30, 10, 3}}, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        game.liveField.fill(c.fill);
        c.setUp(game);
        steps(c.steps);
        Field want = game.liveField;
        if (c.others >= 0) want.fill(static_cast<CellLevel>(c.others));
        for (const auto& e : c.cells) {
            EXPECT_EQ(game.liveField.at(e.column, e.row), e.level) << c.what << " at " << e.column << "," << e.row;
            want.at(e.column, e.row) = e.level;
        }
        EXPECT_EQ(game.liveField.cells, want.cells) << c.what;
    }
}

TEST_F(GenerationStep, PaintsCountsAndMarksModified) {
    game.liveField.at(2, 4) = 5;
    nextGeneration(game, console);
    EXPECT_EQ(textAt(25, 24, 34), std::string(34, ' '));
    EXPECT_EQ(textAt(12, 24, 4), "0001");
    EXPECT_EQ(cell(2, 4), (Cell{'@', white, false, blue}));  // now level 4
    EXPECT_EQ(cell(56, 21), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(game.priorField.at(2, 4), 5);
    EXPECT_EQ(game.state.modified, 1);

    game.state.looping = 1;
    nextGeneration(game, console);
    EXPECT_EQ(textAt(25, 24, 34), cp("Silmukka, paina jotain...         "));
    EXPECT_EQ(textAt(12, 24, 4), "0002");
}

TEST_F(GenerationStep, StepsFromZeroTakeTheStartSnapshot) {
    struct Case {
        const char* what;
        std::function<void()> toZero;
    };
    const Case cases[] = {
        {"after start", [] {}},
        {"after the generator", [this] {
             steps(3);
             generateField(game, console);
         }},
        {"after a restore", [this] {
             steps(3);
             restoreStartField(game, console);
         }},
        {"after the wrap from 9999", [this] {
             game.state.generation = 9999;
             nextGeneration(game, console);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.toZero();
        ASSERT_EQ(game.state.generation, 0) << c.what;
        game.liveField.at(20, 10) = 5;
        game.liveField.at(21, 10) = 4;
        const Field before = game.liveField;
        nextGeneration(game, console);
        EXPECT_EQ(game.startField.cells, before.cells) << c.what;
        EXPECT_EQ(textAt(12, 24, 4), "0001") << c.what;
    }
}

TEST_F(GenerationStep, TheWrapFrom9999ShowsZeroAndTakesNoSnapshot) {
    game.state.generation = 9999;
    game.liveField.at(20, 10) = 5;
    nextGeneration(game, console);
    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    for (auto level : game.startField.cells) ASSERT_EQ(level, 1);
}

TEST_F(GenerationStep, EditsAtANonZeroCounterNeverReachTheSnapshot) {
    game.liveField.at(20, 10) = 5;
    const Field snapshot = game.liveField;
    nextGeneration(game, console);
    game.liveField.at(40, 15) = 3;  // an edit at generation 1
    steps(2);
    EXPECT_EQ(game.startField.cells, snapshot.cells);
    restoreStartField(game, console);
    EXPECT_EQ(game.liveField.cells, snapshot.cells);
}

// The step's fast pass against newLevel, cell by cell, on fields and settings
// far outside what the screens allow.
TEST(ComputePass, EqualsNewLevelOnRandomFieldsAndSettings) {
    std::mt19937 random(12345);
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    auto pick = [&](std::initializer_list<std::uint8_t> values) {
        return values.begin()[random() % values.size()];
    };
    Settings settings{};
    Field prior{}, next{};
    for (int trial = 0; trial < 400; ++trial) {
        const bool anyLevel = trial % 2 == 0;
        for (auto& level : prior.cells) level = anyLevel ? byte() : static_cast<std::uint8_t>(random() % 7);
        settings.limit1 = byte();
        settings.limit2 = byte();
        settings.limit3 = byte();
        settings.limit4 = byte();
        if (trial % 3 == 0) {  // small limits, so that every band is reached
            settings.limit1 = static_cast<std::uint8_t>(random() % 45);
            settings.limit2 = static_cast<std::uint8_t>(random() % 45);
            settings.limit3 = static_cast<std::uint8_t>(random() % 45);
            settings.limit4 = static_cast<std::uint8_t>(random() % 45);
        }
        settings.countSelf = pick({0, 0, 1, byte()});
        settings.joinLeftRight = pick({0, 1, 1, 2, 255, byte()});
        settings.joinTopBottom = pick({0, 1, 1, 2, 255, byte()});
        next.fill(99);
        computeNextField(prior, settings, next);
        for (int column = kFirstColumn; column <= kLastColumn; ++column) {
            for (int row = kFirstRow; row <= kLastRow; ++row) {
                const auto want = clampLevel(newLevel(prior, settings, static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)));
                ASSERT_EQ(next.at(column, row), want)
                    << "trial " << trial << " cell " << column << "," << row << " limits "
                    << int(settings.limit1) << " " << int(settings.limit2) << " " << int(settings.limit3) << " "
                    << int(settings.limit4) << " self " << int(settings.countSelf) << " joins "
                    << int(settings.joinLeftRight) << " " << int(settings.joinTopBottom);
            }
        }
    }
}

}  // namespace
}  // namespace zentilo
