// The headless run: the same generations as single steps, still fields,
// cycles and dying fields found where they are, and the counter as the
// game keeps it.
#include "explore/headless_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "explore/generated_fields.h"
#include "explore/setting_values.h"
#include "sim/generation.h"
#include "sim/reference_rule.h"
#include "sim/world.h"

namespace zentilo {
namespace {

std::vector<GenerationFigures> figuresOf(Game& game, int generations, RunSummary* summary = nullptr) {
    std::vector<GenerationFigures> seen;
    HeadlessRun run;
    RunSummary result = run.run(game, generations, Repeats::watch, [&](const GenerationFigures& f) { seen.push_back(f); });
    if (summary) *summary = result;
    return seen;
}

// One step as the rule is written, cell by cell: a second opinion that
// shares nothing with the step's column-wise pass.
Field referenceStep(const Field& prior, const Settings& settings) {
    Field next;
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) {
            next.at(column, row) =
                clampLevel(newLevel(prior, settings, static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)));
        }
    }
    return next;
}

struct StepCase {
    const char* name;
    int field;
    Limits limits;
    EdgeJoins joins;
    std::uint8_t countSelf;
    int generations;
};

TEST(HeadlessRun, EveryGenerationIsTheFieldOfThatManySingleSteps) {
    const StepCase cases[] = {
        {"defaults", 1, {9, 14, 18, 22}, {true, true}, 0, 60},
        {"second field, self counted", 2, {9, 14, 18, 22}, {true, true}, 1, 40},
        {"no joins", 3, {9, 14, 18, 22}, {false, false}, 0, 40},
        {"left-right only, low limits", 1, {3, 7, 12, 30}, {true, false}, 0, 40},
        {"top-bottom only, self counted", 5, {10, 12, 20, 25}, {false, true}, 1, 40},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.liveField = generatedFields(c.field).back();
        applyLimits(game.settings, c.limits);
        applyEdgeJoins(game.settings, c.joins);
        game.settings.countSelf = c.countSelf;
        const Settings settings = game.settings;
        Field expected = game.liveField;

        Game stepped = game;
        const std::vector<GenerationFigures> figures = figuresOf(game, c.generations);
        ASSERT_EQ(figures.size(), static_cast<std::size_t>(c.generations + 1));
        EXPECT_EQ(figures[0].counts, countLevels(expected));
        for (int n = 1; n <= c.generations; ++n) {
            const Field before = expected;
            expected = referenceStep(before, settings);
            stepGeneration(stepped);
            ASSERT_EQ(figures[n].counts, countLevels(expected)) << "generation " << n;
            ASSERT_EQ(figures[n].changed, changedCells(before, expected)) << "generation " << n;
            ASSERT_EQ(figures[n].generation, stepped.state.generation);
        }
        EXPECT_EQ(game.liveField.cells, expected.cells);
    }
}

TEST(HeadlessRun, TheFirstGeneratedFieldAfterOneStepHasTheKnownCounts) {
    Game game;
    game.liveField = generatedFields(1).back();
    const std::vector<GenerationFigures> figures = figuresOf(game, 1);
    EXPECT_EQ(figures[0].counts, (LevelCounts{246, 224, 236, 231, 53}));
    EXPECT_EQ(figures[1].counts, (LevelCounts{319, 225, 213, 171, 62}));
}

Game fieldOf(CellLevel fill) {
    Game game;
    game.liveField.fill(fill);
    return game;
}

TEST(HeadlessRun, HowRunsEnd) {
    struct EndCase {
        const char* name;
        Game start;
        int generations;
        RunSummary expected;
    };
    Game lone = fieldOf(1);
    lone.liveField.at(20, 9) = 5;  // falls to 4, 3, 2 and 1: the field dies
    Game twos = fieldOf(2);        // all 3, then all 2 again, for ever
    Game cut = twos;
    const EndCase cases[] = {
        {"an empty field is still from the start", fieldOf(1), 100, {RunEnd::still, 0, 1, {990, 0, 0, 0, 0}}},
        {"a field that dies is still once empty", lone, 100, {RunEnd::still, 4, 1, {990, 0, 0, 0, 0}}},
        {"all level 2 cycles with period 2", twos, 100, {RunEnd::cycle, 0, 2, {0, 990, 0, 0, 0}}},
        {"a cycle not yet seen whole is running", cut, 1, {RunEnd::running, 1, 0, {0, 0, 990, 0, 0}}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (Repeats repeats : {Repeats::stop, Repeats::watch}) {
            Game game = c.start;
            HeadlessRun run;
            const RunSummary summary = run.run(game, c.generations, repeats);
            EXPECT_EQ(runEndName(summary.end), runEndName(c.expected.end));
            EXPECT_EQ(summary.generation, c.expected.generation);
            EXPECT_EQ(summary.period, c.expected.period);
            EXPECT_EQ(summary.counts, c.expected.counts);
        }
    }
}

TEST(HeadlessRun, CyclesOfGeneratedFieldsAreEnteredWhereTheirFieldFirstStood) {
    // Cycles a sweep found on the first generated field: a short one, whose
    // fields are all at hand, and one of period 924, whose first field the
    // history must make again from the start. The field where a cycle is
    // entered must come back one period later and not before, and the
    // field one step before the entry is not part of it.
    struct CycleCase {
        Limits limits;
        int period;
    };
    for (const CycleCase c : {CycleCase{{9, 10, 11, 15}, 10}, CycleCase{{22, 23, 35, 36}, 924}}) {
        SCOPED_TRACE(c.period);
        Game game;
        game.liveField = generatedFields(1).back();
        applyLimits(game.settings, c.limits);
        Game copy = game;
        HeadlessRun run;
        const RunSummary summary = run.run(game, 2000, Repeats::stop);
        ASSERT_EQ(summary.end, RunEnd::cycle);
        ASSERT_EQ(summary.period, c.period);
        ASSERT_GT(summary.generation, 0);
        for (int n = 0; n < summary.generation - 1; ++n) stepGeneration(copy);
        const Field beforeEntry = copy.liveField;
        stepGeneration(copy);
        const Field entry = copy.liveField;
        for (int n = 1; n <= summary.period; ++n) {
            stepGeneration(copy);
            ASSERT_EQ(copy.liveField.cells == entry.cells, n == summary.period) << "step " << n << " of the period";
        }
        EXPECT_NE(copy.priorField.cells, beforeEntry.cells);
        EXPECT_EQ(countLevels(entry), summary.counts);
    }
}

TEST(HeadlessRun, IgnoringRepeatsTheRunTakesEveryGenerationAndSaysRunning) {
    Game game;
    game.liveField.fill(2);
    HeadlessRun run;
    const RunSummary summary = run.run(game, 7, Repeats::ignore);
    EXPECT_EQ(summary.end, RunEnd::running);
    EXPECT_EQ(summary.generation, 7);
    EXPECT_EQ(summary.counts, (LevelCounts{0, 0, 990, 0, 0}));
}

TEST(HeadlessRun, TheCounterRunsAsTheGameKeepsIt) {
    struct CounterCase {
        std::int16_t start;
        std::vector<std::int16_t> expected;
    };
    // Past 9999 the counter starts again from 0; a negative one counts up
    // through 0; the 16-bit counter wraps from its highest value.
    const CounterCase cases[] = {{9998, {9998, 9999, 0, 1}}, {-2, {-2, -1, 0, 1}}, {32767, {32767, -32768, -32767, -32766}}};
    for (const CounterCase& c : cases) {
        Game game = fieldOf(1);
        game.state.generation = c.start;
        std::vector<std::int16_t> seen;
        for (const GenerationFigures& f : figuresOf(game, 3)) seen.push_back(f.generation);
        EXPECT_EQ(seen, c.expected) << "from " << c.start;
        EXPECT_EQ(game.state.generation, c.expected.back());
    }
    // A cycle entered just before the wrap is entered at 9999.
    Game twos = fieldOf(2);
    twos.state.generation = 9999;
    RunSummary summary;
    figuresOf(twos, 10, &summary);
    EXPECT_EQ(summary.end, RunEnd::cycle);
    EXPECT_EQ(summary.generation, 9999);
}

}  // namespace
}  // namespace zentilo
