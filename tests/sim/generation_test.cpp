// The generation step on the game alone: the rule, the edges, the clamp, the
// start snapshot and the counter, and the fast compute pass against the
// cell-by-cell rule. The step's painting is tested with the menu's commands.
#include "sim/generation.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

#include "fresh_run.h"
#include "sim/random_field.h"
#include "sim/reference_rule.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

class GenerationStep : public FreshRun {
protected:
    // Runs whole steps on the fixture's game, so the counter, the prior field and the start
    // snapshot move along with the live field.
    void steps(int count) {
        for (int i = 0; i < count; ++i) stepGeneration(game);
    }
};

TEST_F(GenerationStep, OneDefaultStepOfTheFirstGeneratedField) {
    // The expected numbers rest on the generator standing at seed 0 and on the default settings of
    // a fresh game. Drawing a random number before this call, or changing a default, changes them.
    generateRandomField(game);
    stepGeneration(game);
    const std::uint8_t column0[kFieldRows] = {1, 3, 1, 4, 4, 1, 5, 4, 1, 4, 2, 2, 2, 4, 4, 1, 4, 4};
    for (int row = 0; row < kFieldRows; ++row) {
        EXPECT_EQ(game.liveField.at(0, row), column0[row]) << "row " << row;
    }
    // The totals add up to 990, which is 55 columns by 18 rows, and none falls outside levels 1-5.
    EXPECT_EQ(levelTotals(game.liveField), (std::array<int, 6>{0, 319, 225, 213, 171, 62}));
}

// A cell of level 2 on a field of 1s, with limits that make its total show:
// it stays 2 only when the total is exactly `total`, falls to 1 below it and
// rises to 3 above it (its own level does not count).
std::function<void(Game&)> probeTotal(int column, int row, int total) {
    // For a total of 3 the limits become 3 and 4: a sum of 2 is below limit1 and lowers the cell,
    // 3 lies between the two and keeps it, 4 reaches limit2 and raises it. Limits 3 and 4 go to
    // 255 to keep the upper bands out of the way. The captures are copies, since the function runs
    // after probeTotal has returned.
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
        // The flags are set before the inner set-up runs, so the inner one could still override
        // them.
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
        {"lone 5, step 1", 1, [](Game& game) { game.liveField.at(28, 8) = 5; }, 1, {{28, 8, 4}}, 1},
        {"lone 5, step 2", 1, [](Game& game) { game.liveField.at(28, 8) = 5; }, 2, {{28, 8, 3}}, 1},
        {"lone 5, step 3", 1, [](Game& game) { game.liveField.at(28, 8) = 5; }, 3, {{28, 8, 2}}, 1},
        {"lone 5, step 4", 1, [](Game& game) { game.liveField.at(28, 8) = 5; }, 4, {}, 1},
        {"5 in the rising band stays 5", 1,
         [](Game& game) {
             // The neighbours add up to 4 + 4 + 6 ones = 14, which raises the cell, and the 6 that
             // results is clamped back to 5.
             game.liveField.at(8, 6) = 5;
             game.liveField.at(7, 6) = 4;
             game.liveField.at(9, 6) = 4;
         },
         1, {{8, 6, 5}}, -1},
        {"1 in the upper falling band stays 1 (total 24)", 3, [](Game& game) { game.liveField.at(8, 6) = 1; }, 1,
         {{8, 6, 1}}, -1},
        {"joins off: corner total 3", 1, joins(0, probeTotal(0, 0, 3)), 1, {{0, 0, 2}}, -1},
        {"joins off: other corner total 3", 1, joins(0, probeTotal(54, 17, 3)), 1, {{54, 17, 2}}, -1},
        {"joins off: left edge total 5", 1, joins(0, probeTotal(0, 8, 5)), 1, {{0, 8, 2}}, -1},
        {"joins off: bottom edge total 5", 1, joins(0, probeTotal(28, 17, 5)), 1, {{28, 17, 2}}, -1},
        {"joins off: inner total 8", 1, joins(0, probeTotal(28, 8, 8)), 1, {{28, 8, 2}}, -1},
        {"join flags of 2 do not join", 1, joins(2, probeTotal(0, 0, 3)), 1, {{0, 0, 2}}, -1},
        {"only left-right joined: corner total 5", 1,
         [](Game& game) {
             // Left-right joining comes from the fresh game's settings. The corner then sees
             // columns 54, 0 and 1 on rows 0 and 1, less itself: five cells of level 1. With both
             // joins off it would be three.
             game.settings.joinTopBottom = 0;
             probeTotal(0, 0, 5)(game);
         },
         1, {{0, 0, 2}}, -1},
        {"joins on: the corner reads exactly its 8 torus neighbours", 0,
         [](Game& game) {
             // Distinct weights: any neighbour missed, read twice or read
             // from the wrong place changes the total of 227.
             const Expect weights[] = {{54, 17, 1}, {54, 0, 2}, {54, 1, 4}, {0, 17, 8},
                                       {0, 1, 16}, {1, 17, 32}, {1, 0, 64}, {1, 1, 100}};
             // Column 54 and row 17 are the far edges, reached round the torus from 0,0. The field
             // is filled with 0, so no other cell can add to the sum.
             for (const auto& w : weights) game.liveField.at(w.column, w.row) = w.level;
             probeTotal(0, 0, 227)(game);
         },
         1, {{0, 0, 2}}, -1},
        {"limits out of order: 16 < limit1 30 already lowers", 2,
         [](Game& game) {
             // The total of 16 is past limit2 as well, but limit1 is tested first and wins, so
             // every 2 falls to 1.
             game.settings.limit1 = 30;
             game.settings.limit2 = 10;
         },
         1, {}, 1},
        {"loaded level 0 below limit1: 255 clamps to 5", 1, [](Game& game) { game.liveField.at(8, 6) = 0; }, 1,
         {{8, 6, 5}}, -1},
        {"loaded level 255 in the rising band: 0 clamps to 1", 1,
         [](Game& game) {
             // The total is again 14, so the cell rises, and 255 + 1 wraps to 0 in a byte before
             // the clamp makes it 1.
             game.liveField.at(28, 6) = 255;
             game.liveField.at(27, 6) = 4;
             game.liveField.at(29, 6) = 4;
         },
         1, {{28, 6, 1}}, -1},
        {"the total wraps at 256: 270 counts as 14 and rises", 1,
         [](Game& game) {
             // The neighbours are 255, 4, 4, 3 and four ones, 270 in all. Less 256 that leaves 14,
             // in the rising band, so the 2 becomes 3.
             game.liveField.at(28, 6) = 2;
             game.liveField.at(27, 6) = 255;
             game.liveField.at(29, 6) = 4;
             game.liveField.at(28, 5) = 4;
             game.liveField.at(28, 7) = 3;
         },
         1, {{28, 6, 3}}, -1},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh game, or the settings and counter of the row before would carry
        // over. The fill comes before the row's own set-up, which places single cells on top of
        // it.
        SetUp();
        game.liveField.fill(c.fill);
        c.setUp(game);
        steps(c.steps);
        // The expected field starts as a copy of the result, so with others at -1 the unlisted
        // cells compare equal to themselves. With a level in others the fill replaces them all,
        // and the listed cells are then put back on top.
        Field want = game.liveField;
        if (c.others >= 0) want.fill(static_cast<CellLevel>(c.others));
        for (const auto& e : c.cells) {
            EXPECT_EQ(game.liveField.at(e.column, e.row), e.level) << c.what << " at " << e.column << "," << e.row;
            want.at(e.column, e.row) = e.level;
        }
        EXPECT_EQ(game.liveField.cells, want.cells) << c.what;
    }
}

TEST_F(GenerationStep, CountsKeepsThePriorFieldAndMarksModified) {
    // A 5 among ones has a low total and falls to 4, so the live and prior fields differ at this
    // cell and a mix-up of the two would show.
    game.liveField.at(0, 0) = 5;
    stepGeneration(game);
    EXPECT_EQ(game.state.generation, 1);
    EXPECT_EQ(game.liveField.at(0, 0), 4);
    EXPECT_EQ(game.priorField.at(0, 0), 5);
    EXPECT_TRUE(game.state.modified);
}

TEST_F(GenerationStep, StepsFromZeroTakeTheStartSnapshot) {
    struct Case {
        const char* what;
        std::function<void()> toZero;
    };
    // Each entry brings the counter to 0 by another way. The functions work on the fixture's own
    // game, which SetUp assigns anew in place, so the captured pointer stays good.
    const Case cases[] = {
        {"after start", [] {}},
        {"after the generator", [this] {
             // Stepping first moves the counter to 3, so that the 0 afterwards is the generator's
             // doing.
             steps(3);
             generateRandomField(game);
         }},
        {"after a restore", [this] {
             steps(3);
             restoreStart(game);
         }},
        {"after the wrap from 9999", [this] {
             game.state.generation = 9999;
             stepGeneration(game);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.toZero();
        // The snapshot depends on the counter being 0, so the rest of a case means nothing without
        // it.
        ASSERT_EQ(game.state.generation, 0) << c.what;
        // These edits are made at generation 0 and must be part of the snapshot. They also make
        // the field differ from whatever startField held before.
        game.liveField.at(18, 6) = 5;
        game.liveField.at(19, 6) = 4;
        const Field before = game.liveField;
        stepGeneration(game);
        EXPECT_EQ(game.startField.cells, before.cells) << c.what;
        EXPECT_EQ(game.state.generation, 1) << c.what;
    }
}

TEST_F(GenerationStep, TheWrapFrom9999GivesZeroAndTakesNoSnapshot) {
    game.state.generation = 9999;
    game.liveField.at(18, 6) = 5;
    stepGeneration(game);
    EXPECT_EQ(game.state.generation, 0);
    // A fresh game's startField is all ones, and the 5 set above would stand in it if this step
    // had taken a snapshot.
    for (auto level : game.startField.cells) ASSERT_EQ(level, 1);
}

TEST_F(GenerationStep, EditsAtANonZeroCounterNeverReachTheSnapshot) {
    game.liveField.at(18, 6) = 5;
    const Field snapshot = game.liveField;
    // This step leaves from 0 and takes the snapshot. The later ones leave from 1 and 2 and must
    // not touch it, so the restore brings back the field without the edit.
    stepGeneration(game);
    game.liveField.at(38, 11) = 3;  // an edit at generation 1
    steps(2);
    EXPECT_EQ(game.startField.cells, snapshot.cells);
    restoreStart(game);
    EXPECT_EQ(game.liveField.cells, snapshot.cells);
    EXPECT_EQ(game.state.generation, 0);
}

// The step's fast pass against newLevel, cell by cell, on fields and settings
// far outside what the screens allow.
TEST(ComputePass, EqualsNewLevelOnRandomFieldsAndSettings) {
    // The fixed seed makes every run draw the same fields and settings, so a failing trial number
    // can be found again.
    std::mt19937 random(12345);
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    auto pick = [&](std::initializer_list<std::uint8_t> values) {
        // A value listed twice is drawn more often: in {0, 0, 1, byte()} half the picks are 0
        // before the random byte is counted.
        return values.begin()[random() % values.size()];
    };
    Settings settings{};
    Field prior{}, next{};
    for (int trial = 0; trial < 400; ++trial) {
        const bool anyLevel = trial % 2 == 0;
        // Even trials use any byte as a level, which brings out the wrapping of sums and levels.
        // Odd trials stay within 0-6, one step beyond the valid 1-5 at either end.
        for (auto& level : prior.cells) level = anyLevel ? byte() : static_cast<std::uint8_t>(random() % 7);
        settings.limit1 = byte();
        settings.limit2 = byte();
        settings.limit3 = byte();
        settings.limit4 = byte();
        // Levels of 0-6 give totals of at most 54 with the cell itself counted, so limits of 0-44
        // cut that range into bands. The four are drawn independently and may be out of order.
        if (trial % 3 == 0) {  // small limits, so that every band is reached
            settings.limit1 = static_cast<std::uint8_t>(random() % 45);
            settings.limit2 = static_cast<std::uint8_t>(random() % 45);
            settings.limit3 = static_cast<std::uint8_t>(random() % 45);
            settings.limit4 = static_cast<std::uint8_t>(random() % 45);
        }
        settings.countSelf = pick({0, 0, 1, byte()});
        // Besides 0 and 1 the flags take 2 and 255, because a non-zero flag is not enough to join.
        settings.joinLeftRight = pick({0, 1, 1, 2, 255, byte()});
        settings.joinTopBottom = pick({0, 1, 1, 2, 255, byte()});
        // No clamped level can be 99, so a cell the fast pass fails to write is caught.
        next.fill(99);
        computeNextField(prior, settings, next);
        for (int column = 0; column < kFieldColumns; ++column) {
            for (int row = 0; row < kFieldRows; ++row) {
                // newLevel gives the level before clamping, while computeNextField writes it
                // clamped, so the clamp is applied here before the two are compared.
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
