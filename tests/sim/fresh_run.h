#pragma once
// A program as it stands right after start, random generator included, for
// the tests that check fields against the fixed sequence of generated fields:
// the fixture's fresh game holds its generator at seed 0, where every run of
// the program starts.
#include <array>

#include "sim/random_field.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo::testing {

class FreshRun : public ProgramTest {};

// How many cells hold each level 1-5; index 0 counts every other level.
inline std::array<int, 6> levelTotals(const Field& field) {
    std::array<int, 6> totals{};
    for (auto level : field.cells) ++totals[level <= 5 ? level : 0];
    return totals;
}

}  // namespace zentilo::testing
