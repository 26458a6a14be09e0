#pragma once
// The simulator's state: the three cell planes, the settings, the game state
// and the generator's sequence, in one object made for each run.
#include <array>
#include <cstdint>

#include "sim/random_generator.h"

namespace zentilo {

// 1 is an empty cell, 5 the highest level.
using CellLevel = std::uint8_t;

// Cells are addressed by the screen column and row at which they are drawn.
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 56;
constexpr int kFirstRow = 4;
constexpr int kLastRow = 21;
constexpr int kFieldColumns = kLastColumn - kFirstColumn + 1;  // 55
constexpr int kFieldRows = kLastRow - kFirstRow + 1;           // 18
constexpr int kFieldCells = kFieldColumns * kFieldRows;        // 990

// Stored column by column, each column top to bottom: this is also the byte
// order of the field save file.
struct Field {
    std::array<CellLevel, kFieldCells> cells;

    static constexpr int index(int column, int row) {
        return (column - kFirstColumn) * kFieldRows + (row - kFirstRow);
    }
    CellLevel& at(int column, int row) { return cells[index(column, row)]; }
    CellLevel at(int column, int row) const { return cells[index(column, row)]; }
    void fill(CellLevel level) { cells.fill(level); }
    bool operator==(const Field&) const = default;
};

// Ten bytes, in the order of the settings save file.
struct Settings {
    std::uint8_t limit1;
    std::uint8_t limit2;
    std::uint8_t limit3;
    std::uint8_t limit4;
    std::uint8_t baseDelay;      // loop pause in units of 20 ms
    std::uint8_t spare[2];       // read by nothing; kept from a loaded file
    std::uint8_t countSelf;      // non-zero: a cell's own level counts
    std::uint8_t joinLeftRight;  // 1: columns 2 and 56 are neighbours
    std::uint8_t joinTopBottom;  // 1: rows 4 and 21 are neighbours
};
static_assert(sizeof(Settings) == 10);

struct GameState {
    std::int16_t generation;
    std::uint8_t menuChoice;  // 1-11
    std::uint8_t quitRequested;
    std::uint8_t looping;
    std::uint8_t modified;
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

// Generation 0, every cell level 1, menu item 1, nothing modified.
void initWorld(Game& game);
// The default limits 9, 14, 18, 22, no delay, self not counted, both edges joined.
void setDefaultSettings(Settings& settings);

// The counter shows four digits: a value above 9999 starts again from 0.
constexpr std::int16_t kLastGeneration = 9999;
constexpr std::int16_t keptInCounter(std::int16_t generation) {
    return generation > kLastGeneration ? std::int16_t{0} : generation;
}

}  // namespace zentilo
