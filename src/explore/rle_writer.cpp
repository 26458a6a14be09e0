// Writing a game as RLE: the comment, the header and the rows.
#include <string>

#include "explore/rle_pattern.h"
#include "explore/setting_values.h"

namespace zentilo {
namespace {

// Lines of the pattern are kept to this width, as RLE writers do.
constexpr std::size_t kLineWidth = 70;

char stateLetter(CellLevel level) { return level == 1 ? '.' : static_cast<char>('A' + level - 2); }

std::string run(int count, char tag) { return (count > 1 ? std::to_string(count) : std::string()) + tag; }

// The runs of the pattern, one string each, row ends included; blank cells
// at the end of a row and blank rows at the end are left out.
std::vector<std::string> patternRuns(const Field& field) {
    std::vector<std::string> runs;
    int pendingRowEnds = 0;
    for (int row = 0; row < kFieldRows; ++row) {
        int width = kFieldColumns;
        while (width > 0 && field.at(width - 1, row) == 1) --width;
        if (width > 0) {
            if (pendingRowEnds > 0) runs.push_back(run(pendingRowEnds, '$'));
            pendingRowEnds = 0;
            for (int column = 0; column < width;) {
                int end = column;
                while (end < width && field.at(end, row) == field.at(column, row)) ++end;
                runs.push_back(run(end - column, stateLetter(field.at(column, row))));
                column = end;
            }
        }
        ++pendingRowEnds;
    }
    runs.emplace_back("!");
    return runs;
}

std::string flagWord(std::uint8_t flag) { return flag == 0 ? "no" : flag == 1 ? "yes" : std::to_string(flag); }

}  // namespace

bool fieldHasOnlyLevels(const Field& field) {
    for (CellLevel level : field.cells) {
        if (level < 1 || level > 5) return false;
    }
    return true;
}

std::string settingsComment(const Settings& settings, std::int16_t generation) {
    std::string text = "zentilo limits=" + std::to_string(settings.limit1) + "," + std::to_string(settings.limit2) +
                       "," + std::to_string(settings.limit3) + "," + std::to_string(settings.limit4);
    const bool plainJoins = settings.joinLeftRight <= 1 && settings.joinTopBottom <= 1;
    if (plainJoins) {
        const EdgeJoins joins = edgeJoinsOf(settings);
        text += " join-edges=" + (joins.leftRight && joins.topBottom ? std::string("lr,tb") : edgeJoinsName(joins));
    } else {
        // A loaded set may hold any byte here; it is kept as it stands.
        text += " join-left-right=" + std::to_string(settings.joinLeftRight) +
                " join-top-bottom=" + std::to_string(settings.joinTopBottom);
    }
    text += " count-self=" + flagWord(settings.countSelf);
    text += " delay=" + std::to_string(settings.baseDelay);
    if (settings.spare[0] != 0 || settings.spare[1] != 0) {
        text += " spare=" + std::to_string(settings.spare[0]) + "," + std::to_string(settings.spare[1]);
    }
    text += " generation=" + std::to_string(generation);
    return text;
}

std::string writeRle(const RlePattern& pattern) {
    std::string text = "#C " + settingsComment(pattern.settings, pattern.generation) + "\n";
    text += "x = " + std::to_string(kFieldColumns) + ", y = " + std::to_string(kFieldRows) + "\n";
    std::string line;
    for (const std::string& piece : patternRuns(pattern.field)) {
        if (line.size() + piece.size() > kLineWidth) {
            text += line + "\n";
            line.clear();
        }
        line += piece;
    }
    return text + line + "\n";
}

}  // namespace zentilo
