#pragma once
// A set of screen columns, walked in order.
#include <bit>
#include <cstdint>

#include "console/screen_model.h"

namespace zentilo {

// A set of the columns 1-80.
class ColumnSet {
public:
    void add(int column) { words_[(column - 1) / 64] |= bit(column); }
    void remove(int column) { words_[(column - 1) / 64] &= ~bit(column); }
    bool contains(int column) const { return (words_[(column - 1) / 64] & bit(column)) != 0; }
    bool empty() const { return (words_[0] | words_[1]) == 0; }
    // The first column in the set from this one on; 81 when there is none.
    int next(int column) const {
        for (int word = (column - 1) / 64; word < 2 && column <= kScreenColumns; ++word) {
            std::uint64_t left = words_[word] & (~std::uint64_t{0} << ((column - 1) % 64));
            if (left != 0) return word * 64 + std::countr_zero(left) + 1;
            column = (word + 1) * 64 + 1;
        }
        return kScreenColumns + 1;
    }

private:
    static std::uint64_t bit(int column) { return std::uint64_t{1} << ((column - 1) % 64); }
    std::uint64_t words_[2] = {0, 0};
};

}  // namespace zentilo
