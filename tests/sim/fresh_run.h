#pragma once
// A game as it stands right after start, random generator included, for the
// tests of the simulation alone: every test, and every case of a table that
// calls SetUp again, starts on a fresh game, whose generator is at seed 0,
// where every run of the program starts.
#include <gtest/gtest.h>

#include <array>

#include "sim/world.h"

namespace zentilo::testing {

class FreshRun : public ::testing::Test {
protected:
    void SetUp() override { game = Game{}; }

    Game game;
};

// How many cells hold each level 1-5; index 0 counts every other level.
inline std::array<int, 6> levelTotals(const Field& field) {
    std::array<int, 6> totals{};
    for (auto level : field.cells) ++totals[level <= 5 ? level : 0];
    return totals;
}

}  // namespace zentilo::testing
