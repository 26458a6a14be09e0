#include "sim/reference_rule.h"

namespace zentilo {
namespace {

// The level the rule gives a cell of level p whose neighbour total is given:
// the first test that holds decides, whatever order the limits are in.
std::uint8_t ruleLevel(const Settings& settings, std::uint8_t total, std::uint8_t p) {
    if (total < settings.limit1) return static_cast<std::uint8_t>(p - 1);
    if (total < settings.limit2) return p;
    if (total < settings.limit3) return static_cast<std::uint8_t>(p + 1);
    if (total < settings.limit4) return p;
    return static_cast<std::uint8_t>(p - 1);
}

// A neighbour position mapped onto the field, or skipped.
struct WrappedPosition {
    std::uint8_t position;
    bool skip;
};

// One past either end of 0 to count - 1 reads the other end, or is skipped.
WrappedPosition wrap(int position, int count, std::uint8_t joinFlag) {
    bool joined = joinFlag == 1;
    if (position < 0) return {static_cast<std::uint8_t>(count - 1), !joined};
    if (position >= count) return {0, !joined};
    return {static_cast<std::uint8_t>(position), false};
}

// Neighbour column -1 to 55 / row -1 to 18 to the column / row to read.
WrappedPosition wrapColumn(const Settings& settings, int column) {
    return wrap(column, kFieldColumns, settings.joinLeftRight);
}

WrappedPosition wrapRow(const Settings& settings, int row) {
    return wrap(row, kFieldRows, settings.joinTopBottom);
}

}  // namespace

std::uint8_t newLevel(const Field& prior, const Settings& settings, std::uint8_t column, std::uint8_t row) {
    std::uint8_t total = 0;
    for (int c = column - 1; c <= column + 1; ++c) {
        for (int r = row - 1; r <= row + 1; ++r) {
            bool skip = settings.countSelf == 0 && c == column && r == row;
            WrappedPosition mappedRow = wrapRow(settings, r);
            WrappedPosition mappedColumn = wrapColumn(settings, c);
            skip = skip || mappedRow.skip || mappedColumn.skip;
            if (!skip) total = static_cast<std::uint8_t>(total + prior.at(mappedColumn.position, mappedRow.position));
        }
    }
    return ruleLevel(settings, total, prior.at(column, row));
}

}  // namespace zentilo
