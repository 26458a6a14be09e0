/*
 * Turns option words into limits, edge joins, flags and ranges, and puts them into Settings. The
 * parsers return an empty optional for text they refuse and leave the message to the caller. Lists
 * are cut by splitOn and their numbers go through parseNumber, so single limits and ranges obey
 * the same bounds.
 */
#include "explore/setting_values.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace zentilo {
namespace {

constexpr int kLowestLimit = 1;
constexpr int kHighestLimit = 44;

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline gives no part after a final separator, so it is added here. Without it "9,14,18,22,"
    // would pass as four limits; with it there are five parts and the text is refused.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

}  // namespace

std::optional<long> parseNumber(const std::string& text, long low, long high) {
    // strtol would skip leading blanks and take a plus sign, so the first character is checked
    // before it. A lone "-" gets past this, but strtol then stops at it and the end check refuses
    // it.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // errno catches a number too large for a long, and the end check catches trailing text, as in
    // "12x".
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<Limits> parseLimits(const std::string& text) {
    const std::vector<std::string> parts = splitOn(text, ',');
    if (parts.size() != 4) return std::nullopt;
    Limits limits{};
    for (std::size_t i = 0; i < 4; ++i) {
        std::optional<long> value = parseNumber(parts[i], kLowestLimit, kHighestLimit);
        if (!value) return std::nullopt;
        // The range just checked ends at 44, so the value fits the byte.
        limits[i] = static_cast<std::uint8_t>(*value);
    }
    return limits;
}

std::optional<EdgeJoins> parseEdgeJoins(const std::string& text) {
    if (text == "lr,tb" || text == "tb,lr" || text == "both") return EdgeJoins{true, true};
    if (text == "lr") return EdgeJoins{true, false};
    if (text == "tb") return EdgeJoins{false, true};
    if (text == "none") return EdgeJoins{false, false};
    return std::nullopt;
}

std::optional<bool> parseYesNo(const std::string& text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

std::string edgeJoinsName(EdgeJoins joins) {
    if (joins.leftRight && joins.topBottom) return "both";
    if (joins.leftRight) return "lr";
    if (joins.topBottom) return "tb";
    return "none";
}

// A join flag joins only when it is exactly 1, as the step has it.
EdgeJoins edgeJoinsOf(const Settings& settings) {
    return {settings.joinLeftRight == 1, settings.joinTopBottom == 1};
}

void applyEdgeJoins(Settings& settings, EdgeJoins joins) {
    settings.joinLeftRight = joins.leftRight ? 1 : 0;
    settings.joinTopBottom = joins.topBottom ? 1 : 0;
}

void applyLimits(Settings& settings, const Limits& limits) {
    settings.limit1 = limits[0];
    settings.limit2 = limits[1];
    settings.limit3 = limits[2];
    settings.limit4 = limits[3];
}

std::optional<std::array<LimitRange, 4>> parseLimitRanges(const std::string& text) {
    const std::vector<std::string> parts = splitOn(text, ',');
    if (parts.size() != 4) return std::nullopt;
    std::array<LimitRange, 4> ranges{};
    for (std::size_t i = 0; i < 4; ++i) {
        // "10-30" is cut into "10" and "30". Without a dash substr takes the whole text, so "9"
        // becomes the range 9 to 9. "-5" and "5-" leave one side empty, which parseNumber refuses.
        const std::size_t dash = parts[i].find('-');
        const std::string lowText = parts[i].substr(0, dash);
        const std::string highText = dash == std::string::npos ? lowText : parts[i].substr(dash + 1);
        std::optional<long> low = parseNumber(lowText, kLowestLimit, kHighestLimit);
        std::optional<long> high = parseNumber(highText, kLowestLimit, kHighestLimit);
        // A reversed range such as "30-10" is refused, not swapped.
        if (!low || !high || *low > *high) return std::nullopt;
        ranges[i] = {static_cast<int>(*low), static_cast<int>(*high)};
    }
    return ranges;
}

}  // namespace zentilo
