#pragma once
// Checks of what a PtyTerminal shows, written in the program's own PC colour
// numbers and reporting the first cell that differs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_terminal.h"

namespace zentilo::e2e {

// The PC text palette.
namespace pc {
enum : int {
    black, blue, green, cyan, red, magenta, brown, lightGrey,
    darkGrey, lightBlue, lightGreen, lightCyan, lightRed, lightMagenta, yellow, white,
};
}  // namespace pc

// The ANSI colour a PC colour is shown in: the low three bits swap red and
// blue (PC 1 blue is ANSI 4, PC 4 red ANSI 1), the intensity bit stays.
int ansiFromPc(int pcColour);

// How cells should look; a foreground of nullopt matches any. Cells are
// compared as a user sees them: a blank's text colour and blink never count,
// and a glyph whose text colour is its background is met by a blank, or by
// any glyph in that colour, on that background.
struct Look {
    std::optional<int> foreground;  // PC colour
    int background = pc::black;     // PC colour
    bool blink = false;
};

// The UTF-8 text split into one string per cell (one code point each).
std::vector<std::string> splitGlyphs(std::string_view utf8);

// The cells from (column, row) on show the text in the look. Reverse video
// is undone first, so the colours compared are the ones on the screen.
::testing::AssertionResult cellsAre(const PtyTerminal& term, int column, int row, std::string_view utf8Text,
                                    const Look& look);
// Every cell of the rectangle shows the one glyph in the look.
::testing::AssertionResult areaIs(const PtyTerminal& term, int left, int top, int right, int bottom,
                                  std::string_view glyph, const Look& look);
// Every cell on the outline of the rectangle shows the glyph in the look.
::testing::AssertionResult outlineIs(const PtyTerminal& term, int left, int top, int right, int bottom,
                                     std::string_view glyph, const Look& look);

// A colour index as a test message shows it: "ANSI 11", "default fg".
std::string describeColour(int colour);

}  // namespace zentilo::e2e
