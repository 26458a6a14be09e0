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

}  // namespace
}  // namespace zentilo
