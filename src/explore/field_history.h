#pragma once
// The fields a run has passed through, for telling exactly when it repeats
// itself. A hash finds the candidates; the fields themselves are compared,
// so two fields that only share a hash are never taken for one.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "sim/world.h"

namespace zentilo {

class FieldHistory {
public:
    // Forgets every field; keeps the memory for the next run.
    void clear();
    // The step at which the same field stood before, if it did; otherwise
    // the field is kept as the one of this step. Steps are numbered from 0
    // in the order they are given.
    std::optional<int> repeatOf(const Field& field);

private:
    std::vector<Field> fields_;
    std::unordered_multimap<std::uint64_t, int> byHash_;
};

std::uint64_t fieldHash(const Field& field);

}  // namespace zentilo
