#include "explore/field_history.h"

#include <cstring>

#include "sim/generation.h"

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

void FieldHistory::start(const Game& game) {
    start_ = game;
    byHash_.clear();
    steps_ = 0;
    repeatOf(game.liveField);
}

bool FieldHistory::sameAsStep(const Field& field, int step) const {
    if (step > steps_ - 1 - kRecent) return recent_[step % kRecent].cells == field.cells;
    // Older than the fields kept: made again from the start, as the run made it.
    Game replay = start_;
    for (int i = 0; i < step; ++i) stepGeneration(replay);
    return replay.liveField.cells == field.cells;
}

std::optional<int> FieldHistory::repeatOf(const Field& field) {
    const std::uint64_t hash = fieldHash(field);
    auto [first, last] = byHash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (sameAsStep(field, it->second)) return it->second;
    }
    recent_[steps_ % kRecent] = field;
    byHash_.emplace(hash, steps_);
    ++steps_;
    return std::nullopt;
}

}  // namespace zentilo
