// The main menu's highlight and the restore command.
#include <gtest/gtest.h>

#include <vector>

#include "commands/restore.h"
#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

// Starts each test from the program as it stands after start-up, with the menu painted and item 1
// chosen.
class MainMenu : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
    }

    // Counts the items with a brown background, looking at one cell of each: item n is on row 2n +
    // 1, so item 1 is on row 3 and item 11 on row 23.
    int highlightedItems() const {
        int count = 0;
        for (int item = 1; item <= kMenuItems; ++item) count += cell(60, 2 * item + 1).background == brown;
        return count;
    }
};

TEST_F(MainMenu, HighlightMovesAndWraps) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;
        int choice;
    };
    const Case cases[] = {
        {"down arrow", {kExtended, kDown}, 2},
        {"up arrow from 1 wraps to 11", {kExtended, kUp}, 11},
        {"P moves down", {'P', 'P', 'P'}, 4},
        {"H from 1 wraps", {'H', 'H'}, 10},
        {"down from 11 wraps to 1", {'H', 'P'}, 1},
        {"lower case and left/right do nothing", {'h', 'p', 'K', 'M', kExtended, kLeft, kExtended, kRight}, 1},
        {"the 0 of an arrow alone does nothing", {kExtended, kExtended}, 1},
    };
    for (const Case& c : cases) {
        // Sets up afresh, so that each case counts its moves from item 1 and not from where the
        // case before it stopped.
        SetUp();
        for (auto key : c.keys) keyboard.queueKeys({key});
        runQueuedKeys();
        EXPECT_EQ(menu.choice, c.choice) << c.what;
        EXPECT_EQ(cell(60, 2 * c.choice + 1).background, brown) << c.what;
        // Exactly one, so the item that was left has lost its highlight.
        EXPECT_EQ(highlightedItems(), 1) << c.what;
        EXPECT_EQ(console.cursorColumn(), 1) << c.what;
        EXPECT_EQ(console.cursorRow(), 1) << c.what;
    }
}

TEST_F(MainMenu, RestoreRightAfterStartUpGivesAnEmptyFieldAndCounter0000) {
    game.liveField.at(8, 6) = 4;
    game.state.generation = 37;
    // Puts 0037 on the screen first, so the 0000 expected below must have been painted by the
    // restore.
    showGeneration(console, game.state.generation);
    menu.choice = 8;
    runKeys({kEnter});
    for (auto level : game.liveField.cells) ASSERT_EQ(level, 1);
    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    EXPECT_EQ(cell(10, 10), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(game.state.modified, 0);
    EXPECT_EQ(menu.choice, 8);
}

TEST_F(MainMenu, RestoreBringsBackTheStartFieldAndBlanksTheStatus) {
    game.startField.at(0, 0) = 5;
    // The opposite corner to 0,0. Field cells are painted 2 columns and 4 rows further on, so
    // 54,17 shows at 56,21.
    game.startField.at(54, 17) = 3;
    game.state.modified = 1;
    showStatus(console, StatusCode::loading);
    restoreStartField(game, console);
    EXPECT_EQ(game.liveField.at(0, 0), 5);
    EXPECT_EQ(cell(2, 4), (Cell{'@', lightCyan, false, blue}));
    EXPECT_EQ(cell(56, 21), (Cell{'@', lightGrey, false, blue}));
    EXPECT_EQ(textAt(25, 24, 34), std::string(34, ' '));
    // Restoring leaves the flag as it was: still 1 here, still 0 in the test above.
    EXPECT_EQ(game.state.modified, 1);
    // The start field is copied, not used up, so it can be restored again.
    EXPECT_EQ(game.startField.at(0, 0), 5);
}

}  // namespace
}  // namespace zentilo
