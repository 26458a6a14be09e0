#pragma once
// The simulator's state: the three cell planes, the settings, the game state
// and the generator's sequence, in one object made for each run.
#include <array>
#include <cstdint>

#include "sim/random_generator.h"

namespace zentilo {

// 1 is an empty cell, 5 the highest level.
using CellLevel = std::uint8_t;

// Cells are addressed by field column 0-54, left to right, and field row
// 0-17, top to bottom. Where a cell stands on the screen is the screen's
// business.
constexpr int kFieldColumns = 55;
constexpr int kFieldRows = 18;
constexpr int kFieldCells = kFieldColumns * kFieldRows;  // 990

// Stored column by column, each column top to bottom: this is also the byte
// order of the field save file.
struct Field {
    std::array<CellLevel, kFieldCells> cells;

    static constexpr int index(int column, int row) {
        return column * kFieldRows + row;
    }
    CellLevel& at(int column, int row) { return cells[index(column, row)]; }
    CellLevel at(int column, int row) const { return cells[index(column, row)]; }
    void fill(CellLevel level) { cells.fill(level); }
};
// The save file's bytes: column 0 first, each column's 18 cells top down.
static_assert(Field::index(0, 17) == 17 && Field::index(1, 0) == 18 && Field::index(54, 17) == 989);

// Ten bytes, in the order of the settings save file.
struct Settings {
    std::uint8_t limit1;
    std::uint8_t limit2;
    std::uint8_t limit3;
    std::uint8_t limit4;
    std::uint8_t baseDelay;      // loop pause in units of kDelayUnitMs
    std::uint8_t spare[2];       // read by nothing; kept from a loaded file
    std::uint8_t countSelf;      // non-zero: a cell's own level counts
    std::uint8_t joinLeftRight;  // 1: the first and last columns are neighbours
    std::uint8_t joinTopBottom;  // 1: the first and last rows are neighbours
};
static_assert(sizeof(Settings) == 10);

// The loop pauses baseDelay units of this many milliseconds after each step.
constexpr int kDelayUnitMs = 20;

// What the game is beyond its cells: the counter (saved, as two bytes) and
// whether anything worth saving has changed (never saved, so a bool).
struct GameState {
    std::int16_t generation;
    bool modified;
};

struct Game {
    // A game as it stands at start: initWorld and setDefaultSettings.
    Game();

    Field liveField;
    Field priorField;
    Field startField;
    Settings settings;
    GameState state;
    RandomGenerator random;
};

// Generation 0, every cell level 1, nothing modified.
void initWorld(Game& game);
// The start field back in the live field and the counter at 0; the other
// planes and the modified mark stay as they are.
void restoreStart(Game& game);
// The default limits 9, 14, 18, 22, no delay, self not counted, both edges joined.
void setDefaultSettings(Settings& settings);

// The counter shows four digits: a value above 9999 starts again from 0.
constexpr std::int16_t kLastGeneration = 9999;
constexpr std::int16_t keptInCounter(std::int16_t generation) {
    return generation > kLastGeneration ? std::int16_t{0} : generation;
}

}  // namespace zentilo
