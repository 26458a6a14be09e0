#pragma once
// The fields a run has passed through, for telling exactly when it repeats
// itself, in little memory however long the run: each step's field is kept
// as a hash, and only the latest fields whole. A hash finds the candidates;
// the fields themselves are compared, the older ones made again by stepping
// the start once more, so two fields that only share a hash are never taken
// for one.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "sim/world.h"

namespace zentilo {

class FieldHistory {
public:
    // Begins a run from the game as it stands: its live field is step 0.
    void start(const Game& game);
    // The step at which the same field stood before, if it did; otherwise
    // the field is kept as the one of the next step.
    std::optional<int> repeatOf(const Field& field);

private:
    // How many of the latest fields are kept whole: every period up to this
    // is told without stepping again.
    static constexpr int kRecent = 64;

    bool sameAsStep(const Field& field, int step) const;

    Game start_;
    std::array<Field, kRecent> recent_;
    std::unordered_multimap<std::uint64_t, int> byHash_;
    int steps_ = 0;  // the fields recorded
};

std::uint64_t fieldHash(const Field& field);

}  // namespace zentilo
