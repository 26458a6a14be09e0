// The quit prompt in the side panel, what confirms and what cancels it, and
// the farewell with the save made between the clearing and the farewell.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "program/menu.h"
#include "support/program_fixture.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

// On the save set in memory: what the prompt saves, and when.
class QuitPrompt : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
    }

    // Listed lines are compared over the full 80 columns, so text left over from the earlier
    // screen on those rows fails as well.
    void expectFarewell() {
        struct Line {
            int row;
            const char* text;
            std::uint8_t colour;
        };
        const Line lines[] = {
            {2, "Tämä oli Zentilo, elämää simuloiva peli.", white},
            {6, "Kiitokset Zentilo -pelin kantaisän,", lightGrey},
            {7, "The Game Of Life -pelin kehittäjälle.", lightGrey},
            {9, "Lisäohjeita ja tietoja tästä pelistä", lightGrey},
            {10, "saat lukemalla ZENINFO.TXT -tiedoston.", lightGrey},
        };
        for (const Line& line : lines) {
            std::string text = cp(line.text);
            EXPECT_EQ(textAt(1, line.row, 80), text + std::string(80 - text.size(), ' ')) << "row " << line.row;
            for (std::size_t i = 0; i < text.size(); ++i) {
                // ASSERT in a helper returns from the helper only, so the calling test goes on;
                // here it stops at the first wrong cell and spares up to 80 near-identical
                // messages.
                ASSERT_EQ(cell(1 + static_cast<int>(i), line.row), (Cell{static_cast<std::uint8_t>(text[i]), line.colour, false, black}))
                    << "row " << line.row << ", column " << i + 1;
            }
        }
        // The credit line is ours to word; it stands in white on row 4.
        EXPECT_NE(textAt(1, 4, 80), std::string(80, ' '));
        EXPECT_EQ(cell(1, 4).text, white);
        for (int row : {1, 3, 5, 8, 11, 12, 25}) EXPECT_EQ(textAt(1, row, 80), std::string(80, ' ')) << "row " << row;
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) ASSERT_EQ(cell(column, row).background, black);
        }
        EXPECT_EQ(console.cursorColumn(), 1);
        EXPECT_EQ(console.cursorRow(), 11);
    }
};

TEST_F(QuitPrompt, StandsInTheSidePanelWhileTheRestStays) {
    menu.choice = 11;
    runKeys({kEnter});  // " Lopetus        "; the script ends while the prompt waits
    const char* lines[] = {"LOPETETAANKO ???", "                ", "<ESC> LOPETTAA  ", "                ",
                           "MUUT NÄPPÄIMET  ", "PERUVAT         "};
    for (int i = 0; i < 6; ++i) {
        int row = 3 + i;
        std::string text = cp(lines[i]);
        // Sixteen columns must be filled exactly: the loop below indexes text up to 15, and cp has
        // to reduce each Ä to one byte for the length to fit.
        ASSERT_EQ(text.size(), 16u);
        for (int column = 60; column < 76; ++column) {
            // Only the heading on row 3 blinks.
            EXPECT_EQ(cell(column, row), (Cell{static_cast<std::uint8_t>(text[column - 60]), yellow, row == 3, red}))
                << column << "," << row;
        }
    }
    // Rows 9, 13 and 23 held menu items 4, 6 and 11, below the six rows of the prompt.
    for (int row : {1, 2, 9, 13, 23, 25}) EXPECT_EQ(textAt(60, row, 19), std::string(19, ' ')) << "the menu is gone, row " << row;
    EXPECT_EQ(console.cursorColumn(), 60);
    EXPECT_EQ(console.cursorRow(), 9);
    EXPECT_EQ(textAt(25, 24, 34), cp("Valikko                           "));
    EXPECT_EQ(textAt(1, 1, 8), "ZENTILO ");
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    EXPECT_FALSE(quitConfirmed);
}

TEST_F(QuitPrompt, EscWithNothingModifiedWritesNoFileAndSaysFarewell) {
    // The first ESC opens the prompt, the second confirms it, and the Enter must remain unread.
    keyboard.queueKeys({kEsc, kEsc, kEnter});
    runQueuedKeys();
    EXPECT_TRUE(quitConfirmed);
    EXPECT_EQ(keyboard.pending(), 1u) << "the main loop ends at once";
    EXPECT_EQ(saves.replacements, 0);
    expectFarewell();
}

TEST_F(QuitPrompt, AModifiedGameIsSavedBetweenTheClearingAndTheFarewell) {
    game.state.modified = 1;
    game.liveField.at(18, 6) = 3;
    // What the screen shows as the set is put in place.
    std::vector<std::string> titleRow, farewellRow;
    // The hook runs while the save is being put in place and copies what rows 1 and 2 show then.
    // Row 1 would still hold "ZENTILO " if the clearing came later, and row 2 the start of the
    // farewell if that came earlier.
    saves.onReplace = [&] {
        titleRow.push_back(textAt(1, 1, 8));
        farewellRow.push_back(textAt(1, 2, 8));
    };
    runKeys({kEsc, kEsc});
    ASSERT_EQ(titleRow.size(), 1u) << "one set put in place";
    EXPECT_EQ(titleRow[0], std::string(8, ' ')) << "the screen is cleared before the save";
    EXPECT_EQ(farewellRow[0], std::string(8, ' ')) << "the farewell comes after the save";
    ASSERT_TRUE(saves.read());
    EXPECT_EQ(*saves.read(), saveBytesOf(game));
    // Field cell (18, 6) stands on screen at column 20, row 10, and a column takes 18 bytes: 18 *
    // 18 + 6 = 330.
    EXPECT_EQ((*saves.files[1])[(20 - 2) * 18 + (10 - 4)], 3);
    // Saving on the way out does not reset the mark.
    EXPECT_EQ(game.state.modified, 1);
    expectFarewell();
}

struct CancelCase {
    const char* name;
    int from;                        // the highlighted item when the prompt opens
    std::vector<std::uint8_t> keys;  // the first opens the prompt
    int highlighted;                   // afterwards
};
// Gives GoogleTest the case's name to print in place of a dump of its bytes.
void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class QuitPromptCancel : public QuitPrompt, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitPromptCancel, ByAnyOtherKeyWhichThenDoesNothingMore) {
    const CancelCase& c = GetParam();
    menu.choice = c.from;
    for (auto key : c.keys) keyboard.queueKeys({key});
    runQueuedKeys();
    EXPECT_FALSE(quitConfirmed);
    EXPECT_EQ(menu.choice, c.highlighted);
    // The whole menu must be back with a single item highlighted, since brown is accepted on one
    // row and blue demanded on the others.
    for (int item = 1; item <= kMenuItems; ++item) {
        EXPECT_EQ(textAt(60, 2 * item + 1, 16), menuItemText(item)) << "item " << item;
        EXPECT_EQ(cell(60, 2 * item + 1).background, item == c.highlighted ? brown : blue) << "item " << item;
    }
    // Of these rows between the items, row 8 carried "PERUVAT" in the prompt; the odd rows are
    // painted over by the items themselves.
    for (int row = 4; row <= 8; row += 2) EXPECT_EQ(textAt(60, row, 16), std::string(16, ' ')) << "row " << row;
    // Enter cancelled and did not also run the highlighted step.
    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    EXPECT_EQ(saves.replacements, 0);
}

// Enter from item 1 would run a step if it reached the menu, and from item 11 would open the
// prompt again. An arrow is two codes: kExtended cancels, then the scan code goes to the menu, so
// up takes 4 to 3, down wraps 11 to 1, and left and right change nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuitPromptCancel,
    ::testing::Values(CancelCase{"Enter", 1, {kEsc, kEnter}, 1}, CancelCase{"Space", 3, {kEsc, kSpace}, 3},
                      CancelCase{"Letter", 5, {kEsc, 'q'}, 5},
                      CancelCase{"EnterAfterTheLopetusItemKeepsIt", 11, {kEnter, kEnter}, 11},
                      CancelCase{"UpArrowsScanCodeMovesUp", 4, {kEsc, kExtended, kUp}, 3},
                      CancelCase{"DownArrowsScanCodeMovesDown", 11, {kEnter, kExtended, kDown}, 1},
                      CancelCase{"LeftArrowsScanCodeDoesNothing", 6, {kEsc, kExtended, kLeft}, 6},
                      CancelCase{"RightArrowsScanCodeDoesNothing", 7, {kEsc, kExtended, kRight}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
