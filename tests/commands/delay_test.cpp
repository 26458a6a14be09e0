// The delay screen opened from the menu: its texts, stepping the delay with
// 8-bit wrap, and leaving with ESC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"
#include "commands/delay.h"

namespace zentilo {
namespace {

using namespace testing;

constexpr int kDelayItem = 4;
// The text starts on row 3 and the value is its sixth line: 3 + 5 = 8.
constexpr int kValueRow = 8;

class DelayScreen : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
        menu.choice = kDelayItem;
    }

    // Opens the screen and types the keys; without an ESC the screen is still
    // open afterwards, waiting for the next key.
    void openWith(const std::vector<std::uint8_t>& codes) { runMenuItem(kDelayItem, codes); }
};

TEST_F(DelayScreen, ShowsTheHeaderTheValueAndTheHelpInLightGreen) {
    game.settings.baseDelay = 37;
    openWith({});
    const char* rows[] = {
        "VIIVE     ",   "          ",   "PERUSVIIVE",   "SILMUKASSA",   "          ", "37   ",
        "            ", "MUUTA NUOLI-", "NÄPPÄIMILLÄ ", "            ", "<ESC>       ", "POISTUU...  ",
    };
    for (int i = 0; i < 12; ++i) {
        int row = 3 + i;
        // cp gives one byte per screen column, so text.size() can serve as a width; in UTF-8 each
        // Ä would count twice. Padding to 19 also checks that nothing is left to the right of the
        // text.
        std::string text = cp(rows[i]);
        EXPECT_EQ(textAt(60, row, 19), text + std::string(19 - text.size(), ' ')) << "row " << row;
        for (std::size_t j = 0; j < text.size(); ++j) {
            EXPECT_EQ(cell(60 + static_cast<int>(j), row).text, lightGreen) << "row " << row;
            EXPECT_EQ(cell(60 + static_cast<int>(j), row).background, black) << "row " << row;
        }
    }
    for (int row : {1, 2, 15, 16, 25}) EXPECT_EQ(textAt(60, row, 19), std::string(19, ' ')) << "row " << row;
    EXPECT_EQ(console.cursorColumn(), 60);
    EXPECT_EQ(console.cursorRow(), 15);
    EXPECT_EQ(textAt(25, 24, 34), statusText(StatusCode::menu)) << "the status line is left alone";
}

// An arrow arrives as two codes, kExtended and then its own, while H and P work alone. From 10,
// three H and one P give 10 + 3 - 1 = 12.
TEST_F(DelayScreen, ArrowsAndTheirLettersStepTheDelayWithWrap) {
    struct Case {
        const char* what;
        std::uint8_t before;
        std::vector<std::uint8_t> keys;
        std::uint8_t after;
    };
    const Case cases[] = {
        {"up arrow", 0, {kExtended, kUp}, 1},
        {"down arrow", 5, {kExtended, kDown}, 4},
        {"down at 0 gives 255", 0, {kExtended, kDown}, 255},
        {"up at 255 gives 0", 255, {kExtended, kUp}, 0},
        {"H and P act as the arrows", 10, {'H', 'H', 'H', 'P'}, 12},
        {"100 down to 99", 100, {'P'}, 99},
        {"left, right, lower case and others do nothing",
         50, {kExtended, kLeft, kExtended, kRight, 'h', 'p', kEnter, kSpace, kExtended}, 50},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so each case calls it again to start from the
        // menu and not from the delay screen the case before left open.
        SetUp();
        game.settings.baseDelay = c.before;
        openWith(c.keys);
        EXPECT_EQ(game.settings.baseDelay, c.after) << c.what;
        // The blanks after the value wipe the digits of a longer one.
        std::string shown = std::to_string(c.after);
        // Going from 100 to 99, a digit left behind would read "990"; the six columns compared
        // would show it.
        shown.resize(6, ' ');
        EXPECT_EQ(textAt(60, kValueRow, 6), shown) << c.what;
        EXPECT_EQ(console.cursorRow(), 15) << c.what;
    }
}

TEST_F(DelayScreen, EscLeavesKeepsTheDelayAndDoesNotMarkModified) {
    // The delay is 0 after start-up, so two steps down wrap to 255 and then 254.
    openWith({'P', 'P', kEsc});
    EXPECT_EQ(game.settings.baseDelay, 254);
    EXPECT_EQ(game.state.modified, 0);
    EXPECT_EQ(textAt(60, 9, 16), menuItemText(kDelayItem));
    EXPECT_EQ(cell(60, 9).background, brown);
    // Rows 8 and 14 held the value and the last help line. They must be blank once the menu is
    // back.
    EXPECT_EQ(textAt(60, 8, 19), std::string(19, ' '));
    EXPECT_EQ(textAt(60, 14, 19), std::string(19, ' '));
    EXPECT_EQ(menu.choice, kDelayItem);

    // The screen must not clear a mark that is already set either. The delay carries on from 254,
    // so one step up gives 255.
    game.state.modified = 1;
    openWith({'H', kEsc});
    EXPECT_EQ(game.state.modified, 1);
    EXPECT_EQ(game.settings.baseDelay, 255);
}

}  // namespace
}  // namespace zentilo
