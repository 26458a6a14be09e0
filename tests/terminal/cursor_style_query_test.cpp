// The terminal's answer to the question for its cursor style, read among
// whatever else came.
#include "terminal/cursor_style_query.h"

#include <gtest/gtest.h>

namespace zentilo {
namespace {

TEST(CursorStyleAnswer, GivesTheSequenceThatSetsTheStyleBack) {
    struct Case {
        const char* bytes;
        std::optional<std::string> style;
    };
    const Case cases[] = {
        {"\x1bP1$r4 q\x1b\\", "\x1b[4 q"},
        {"\x1bP1$r0 q\x1b\\\x1b[?1;2c", "\x1b[0 q"},
        {"ab\x1b[?64;1c\x1bP1$r2 q\x1b\\", "\x1b[2 q"},  // keys and the attributes first
        {"\x1bP0$r\x1b\\\x1b[?1;2c", std::nullopt},     // the terminal knows no such setting
        {"\x1bP1$r9 q\x1b\\", std::nullopt},            // no such style
        {"\x1bP1$r4 q", std::nullopt},                  // cut short
        {"\x1bP1$r m\x1b\\", std::nullopt},             // another setting's answer
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursorStyleFromAnswer(c.bytes), c.style) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(SynchronizedOutputAnswer, IsYesOnlyForAModeTheTerminalKnowsAndCanChange) {
    struct Case {
        const char* bytes;
        bool known;
    };
    const Case cases[] = {
        {"\x1b[?2026;2$y", true},                      // reset: known, off until asked
        {"\x1bP1$r2 q\x1b\\\x1b[?2026;1$y\x1b[?64c", true},  // set, among the other answers
        {"\x1b[?2026;0$y", false},                     // not recognised
        {"\x1b[?2026;4$y", false},                     // permanently reset
        {"\x1b[?2025;2$y", false},                     // another mode
        {"\x1b[?1;2c", false},                         // only the attributes came
    };
    for (const Case& c : cases) {
        EXPECT_EQ(synchronizedOutputFromAnswer(c.bytes), c.known) << ::testing::PrintToString(std::string(c.bytes));
    }
}

}  // namespace
}  // namespace zentilo
