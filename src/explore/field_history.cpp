#include "explore/field_history.h"

#include <cstring>

namespace zentilo {

// FNV-1a over eight cells at a time, with a final mix: quick, and spread
// well enough that runs of a thousand fields seldom share a hash.
std::uint64_t fieldHash(const Field& field) {
    std::uint64_t hash = 14695981039346656037ull;
    const CellLevel* cells = field.cells.data();
    int i = 0;
    for (; i + 8 <= kFieldCells; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells + i, sizeof word);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    for (; i < kFieldCells; ++i) hash = (hash ^ cells[i]) * 1099511628211ull;
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

void FieldHistory::clear() {
    fields_.clear();
    byHash_.clear();
}

std::optional<int> FieldHistory::repeatOf(const Field& field) {
    const std::uint64_t hash = fieldHash(field);
    auto [first, last] = byHash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (fields_[it->second].cells == field.cells) return it->second;
    }
    const int step = static_cast<int>(fields_.size());
    fields_.push_back(field);
    byHash_.emplace(hash, step);
    return std::nullopt;
}

}  // namespace zentilo
