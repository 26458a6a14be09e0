#include "sim/generation.h"

#include <array>

namespace zentilo {
namespace {

// The prior field with a border of one cell all round: the opposite edge
// where the edges are joined, 0 where they are not. Adding 0 leaves a
// wrapping total as it is, so a 0 border is the same as skipping those
// neighbours. Stored column by column like a Field, from column -1 to
// kFieldColumns and row -1 to kFieldRows.
constexpr int kPaddedRows = kFieldRows + 2;
constexpr int kPaddedColumns = kFieldColumns + 2;
using PaddedField = std::array<std::uint8_t, kPaddedColumns * kPaddedRows>;

constexpr int paddedIndex(int column, int row) {
    return (column + 1) * kPaddedRows + (row + 1);
}

void fillPadded(const Field& prior, const Settings& settings, PaddedField& padded) {
    const bool joinRows = settings.joinTopBottom == 1;
    const bool joinColumns = settings.joinLeftRight == 1;
    for (int column = 0; column < kFieldColumns; ++column) {
        const CellLevel* source = &prior.cells[Field::index(column, 0)];
        std::uint8_t* target = &padded[paddedIndex(column, -1)];
        target[0] = joinRows ? source[kFieldRows - 1] : 0;
        for (int i = 0; i < kFieldRows; ++i) target[i + 1] = source[i];
        target[kFieldRows + 1] = joinRows ? source[0] : 0;
    }
    // The corners of the border follow from copying whole padded columns.
    const int left = paddedIndex(-1, -1);
    const int right = paddedIndex(kFieldColumns, -1);
    const int firstIn = paddedIndex(0, -1);
    const int lastIn = paddedIndex(kFieldColumns - 1, -1);
    for (int i = 0; i < kPaddedRows; ++i) {
        padded[left + i] = joinColumns ? padded[lastIn + i] : 0;
        padded[right + i] = joinColumns ? padded[firstIn + i] : 0;
    }
}

}  // namespace

// The rule over whole columns at a time: every value is a byte, so the sums
// wrap exactly as the cell-by-cell rule's do, and the loops have no branches
// the compiler cannot turn into vector selects.
void computeNextField(const Field& prior, const Settings& settings, Field& next) {
    PaddedField padded;
    fillPadded(prior, settings, padded);
    const std::uint8_t selfWeight = settings.countSelf != 0 ? 1 : 0;
    const std::uint8_t l1 = settings.limit1, l2 = settings.limit2, l3 = settings.limit3, l4 = settings.limit4;
    for (int column = 0; column < kFieldColumns; ++column) {
        const std::uint8_t* left = &padded[paddedIndex(column - 1, 0)];
        const std::uint8_t* middle = &padded[paddedIndex(column, 0)];
        const std::uint8_t* right = &padded[paddedIndex(column + 1, 0)];
        CellLevel* out = &next.cells[Field::index(column, 0)];
        for (int i = 0; i < kFieldRows; ++i) {
            const std::uint8_t p = middle[i];
            std::uint8_t total = static_cast<std::uint8_t>(
                left[i - 1] + left[i] + left[i + 1] + middle[i - 1] + middle[i + 1] + right[i - 1] +
                right[i] + right[i + 1] + selfWeight * p);
            const std::uint8_t down = static_cast<std::uint8_t>(p - 1);
            const std::uint8_t up = static_cast<std::uint8_t>(p + 1);
            std::uint8_t v = total < l4 ? p : down;
            v = total < l3 ? up : v;
            v = total < l2 ? p : v;
            v = total < l1 ? down : v;
            out[i] = clampLevel(v);
        }
    }
}

void stepGeneration(Game& game) {
    game.priorField = game.liveField;
    if (game.state.generation == 0) game.startField = game.liveField;
    computeNextField(game.priorField, game.settings, game.liveField);
    game.state.generation = keptInCounter(static_cast<std::int16_t>(game.state.generation + 1));
    game.state.modified = true;
}

}  // namespace zentilo
