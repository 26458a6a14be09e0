/*
 * Compares cells read from a pseudo-terminal with expected glyphs and PC colours, and turns the
 * first bad cell into a readable GoogleTest failure. The three public checks differ only in which
 * cells they visit; all judge a cell through cellMismatch, whose empty result means a match.
 * Expected colours go through ansiFromPc before comparing, because the terminal reports ANSI
 * numbers. Nothing here waits for output, so the terminal must already show the picture to be
 * checked.
 */
#include "e2e/screen_expect.h"

#include <utility>

namespace zentilo::e2e {

int ansiFromPc(int pcColour) {
    static constexpr int kLowBits[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // PC 14 has low bits 6, which map to 3, and keeps the 8, giving ANSI 11. Bits above the lowest
    // four are dropped, so the result stays within 0 to 15.
    return kLowBits[pcColour & 7] | (pcColour & 8);
}

std::vector<std::string> splitGlyphs(std::string_view utf8) {
    std::vector<std::string> glyphs;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone decides the length, so the text must be valid UTF-8: 0xE2 takes
        // three bytes. Continuation bytes are not checked.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        glyphs.emplace_back(utf8.substr(i, length));
        i += length;
    }
    return glyphs;
}

std::string describeColour(int colour) {
    switch (colour) {
    case kDefaultForeground: return "default fg";
    case kDefaultBackground: return "default bg";
    case kRgbColour: return "an RGB colour";
    default: return "ANSI " + std::to_string(colour);
    }
}

namespace {

std::string at(int column, int row) {
    return "cell (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

// Blanks are excused from the foreground and blink checks only. The text must still match, so an
// expected no-break space is not met by a plain space.
bool isBlank(const std::string& glyph) { return glyph == " " || glyph == "\u00a0"; }

// Empty when the cell looks right to a user (see Look), else what is wrong
// with it.
std::string cellMismatch(const PtyTerminal& term, int column, int row, const std::string& glyph, const Look& look) {
    Cell cell = term.cell(column, row);
    int foreground = cell.reverse ? cell.background : cell.foreground;
    int background = cell.reverse ? cell.foreground : cell.background;
    const int wantBackground = ansiFromPc(look.background);
    std::string problems;
    // With PC 1 on PC 1 both sides are ANSI 4: a space passes, and so does an X in ANSI 4, but an
    // X in ANSI 7 fails. A nullopt foreground never takes this branch.
    const bool unseen = look.foreground && ansiFromPc(*look.foreground) == wantBackground;
    if (unseen) {
        if (cell.text != " " && foreground != wantBackground) {
            problems += " text \"" + cell.text + "\" in " + describeColour(foreground) + " where \"" + glyph +
                        "\" cannot be seen;";
        }
    } else {
        if (cell.text != glyph) problems += " text \"" + cell.text + "\" instead of \"" + glyph + "\";";
        if (!isBlank(glyph) && look.foreground && foreground != ansiFromPc(*look.foreground)) {
            problems += " foreground " + describeColour(foreground) + " instead of ANSI " +
                        std::to_string(ansiFromPc(*look.foreground)) + " (PC " +
                        std::to_string(*look.foreground) + ");";
        }
        if (!isBlank(glyph) && cell.blink != look.blink) problems += cell.blink ? " blinks;" : " does not blink;";
    }
    // Checked for blanks and unseen glyphs too, since the background shows in every cell.
    if (background != wantBackground) {
        problems += " background " + describeColour(background) + " instead of ANSI " + std::to_string(wantBackground) +
                    " (PC " + std::to_string(look.background) + ");";
    }
    // Each problem starts with a space and ends with a semicolon, so several join into one message
    // after the cell's position.
    return problems.empty() ? problems : at(column, row) + ":" + problems;
}

}  // namespace

::testing::AssertionResult cellsAre(const PtyTerminal& term, int column, int row, std::string_view utf8Text,
                                    const Look& look) {
    int c = column;
    for (const std::string& glyph : splitGlyphs(utf8Text)) {
        std::string problem = cellMismatch(term, c, row, glyph, look);
        if (!problem.empty()) {
            return ::testing::AssertionFailure() << problem << " row " << row << " reads \"" << term.rowText(row)
                                                 << "\"";
        }
        // One column per code point, with no wrapping to the next row.
        ++c;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult areaIs(const PtyTerminal& term, int left, int top, int right, int bottom,
                                  std::string_view glyph, const Look& look) {
    for (int row = top; row <= bottom; ++row) {
        // Both bounds are inclusive; a rectangle with left beyond right checks nothing and
        // succeeds.
        for (int column = left; column <= right; ++column) {
            std::string problem = cellMismatch(term, column, row, std::string(glyph), look);
            if (!problem.empty()) return ::testing::AssertionFailure() << problem;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult outlineIs(const PtyTerminal& term, int left, int top, int right, int bottom,
                                     std::string_view glyph, const Look& look) {
    // Corners are listed twice, which only repeats a comparison: a 3 by 3 outline gives 12 entries
    // for 8 cells. Top and bottom come first, so their mismatches are reported before those of the
    // sides.
    std::vector<std::pair<int, int>> cells;
    for (int column = left; column <= right; ++column) {
        cells.emplace_back(column, top);
        cells.emplace_back(column, bottom);
    }
    for (int row = top; row <= bottom; ++row) {
        cells.emplace_back(left, row);
        cells.emplace_back(right, row);
    }
    for (auto [column, row] : cells) {
        std::string problem = cellMismatch(term, column, row, std::string(glyph), look);
        if (!problem.empty()) return ::testing::AssertionFailure() << problem;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zentilo::e2e
