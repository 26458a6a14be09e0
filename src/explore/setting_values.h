#pragma once
// The settings as the command line writes them: limits, edge joins and the
// self count, read from their words and written back the same way.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/world.h"

namespace zentilo {

using Limits = std::array<std::uint8_t, 4>;

// The two join flags together.
struct EdgeJoins {
    bool leftRight;
    bool topBottom;
    bool operator==(const EdgeJoins&) const = default;
};

// "9,14,18,22": four limits of 1 to 44 (the limits screen's range), in any
// order, since a loaded set may hold them so.
std::optional<Limits> parseLimits(const std::string& text);
// "lr,tb" or "both", "lr", "tb", "none".
std::optional<EdgeJoins> parseEdgeJoins(const std::string& text);
// "yes" or "no".
std::optional<bool> parseYesNo(const std::string& text);

// "both", "lr", "tb" or "none": one word, so that it stands in one CSV field.
std::string edgeJoinsName(EdgeJoins joins);
EdgeJoins edgeJoinsOf(const Settings& settings);
void applyEdgeJoins(Settings& settings, EdgeJoins joins);
void applyLimits(Settings& settings, const Limits& limits);

// An inclusive range of one limit, "1-44" or "9".
struct LimitRange {
    int low;
    int high;
};
// Four ranges, "1-44,1-44,9,10-30".
std::optional<std::array<LimitRange, 4>> parseLimitRanges(const std::string& text);

// A whole number from low to high, nothing else in the text.
std::optional<long> parseNumber(const std::string& text, long low, long high);

}  // namespace zentilo
