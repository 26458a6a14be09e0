// The whole fixed screen after start-up, cell by cell.
#include <gtest/gtest.h>

#include "console/console.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

class TitleScreen : public ProgramTest {
protected:
    // The base fixture is set up first, and then start-up paints the screen, so each test begins
    // with the fixed screen already there.
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
    }

    // Every cell of a span holds the text in the given colours.
    void expectSpan(int column, int row, std::string_view cp437, std::uint8_t text,
                    std::uint8_t background) {
        // The text is CP437, one byte to a cell, so its size is also the number of columns
        // checked. The cast keeps bytes above 127 from comparing as negative where char is signed.
        for (std::size_t i = 0; i < cp437.size(); ++i) {
            const Cell& c = cell(column + static_cast<int>(i), row);
            EXPECT_EQ(c.ch, static_cast<std::uint8_t>(cp437[i])) << column + i << "," << row;
            EXPECT_EQ(c.text, text) << column + i << "," << row;
            EXPECT_EQ(c.background, background) << column + i << "," << row;
            EXPECT_FALSE(c.blink) << column + i << "," << row;
        }
    }
};

bool onFrame(int column, int row) {
    // The box spans columns 1-57 and rows 3-22 with its border included, which leaves 55 by 18
    // cells inside: one for each cell of the field.
    bool inBox = column >= 1 && column <= 57 && row >= 3 && row <= 22;
    return inBox && (column == 1 || column == 57 || row == 3 || row == 22);
}

bool inFieldArea(int column, int row) {
    return column >= 2 && column <= 56 && row >= 4 && row <= 21;
}

TEST_F(TitleScreen, TitleLine) {
    expectSpan(1, 1, "ZENTILO ", yellow, black);
    // The first text fills columns 1-8 and this one the 19 columns 9-27, so the cyan part starts
    // at 28.
    expectSpan(9, 1, cp("-elämäsimulaattori "), white, black);
    for (int column = 28; column <= 52; ++column) {
        EXPECT_EQ(cell(column, 1).text, cyan) << column;
        EXPECT_EQ(cell(column, 1).background, black) << column;
    }
    // The wording of the cyan part is left open: its 25 columns must merely not be all spaces.
    EXPECT_NE(textAt(28, 1, 25), std::string(25, ' '));
}

TEST_F(TitleScreen, FrameAndFieldArea) {
    for (int row = 3; row <= 22; ++row) {
        for (int column = 1; column <= 57; ++column) {
            const Cell& c = cell(column, row);
            if (onFrame(column, row)) {
                EXPECT_EQ(c, (Cell{177, lightGrey, false, black})) << column << "," << row;
            } else if (inFieldArea(column, row)) {
                EXPECT_EQ(c, (Cell{' ', blue, false, blue})) << column << "," << row;
            }
        }
    }
}

TEST_F(TitleScreen, LegendCounterAndStatus) {
    const std::uint8_t legendColours[] = {blue, darkGrey, lightGrey, white, lightCyan};
    for (int level = 1; level <= 5; ++level) {
        // The level doubles as the screen column, while the colour array counts from 0: level 3
        // stands in column 3 and takes legendColours[2].
        EXPECT_EQ(cell(level, 24), (Cell{'@', legendColours[level - 1], false, blue})) << level;
    }
    expectSpan(1, 25, "12345", white, black);
    expectSpan(12, 24, "0000", white, black);
    // The status line is written by the main loop's first pass.
    keyboard.queueKeys({});
    runQueuedKeys();
    expectSpan(25, 24, cp("Valikko                           "), yellow, black);
    // Painting the status line must leave the cursor in the top left corner, not behind the text.
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.cursorRow(), 1);
}

TEST_F(TitleScreen, MenuWithFirstItemHighlighted) {
    runQueuedKeys();
    for (int item = 1; item <= kMenuItems; ++item) {
        // Items stand on every second row: item 1 on row 3, item 2 on row 5, item 11 on row 23.
        expectSpan(60, 2 * item + 1, menuItemText(item), white, item == 1 ? brown : blue);
    }
    // The loop takes its texts from menuItemText itself, so these two literals pin the actual
    // wording and the padding to 16 columns, 60-75.
    expectSpan(60, 3, cp(" Uusi sukupolvi "), white, brown);
    expectSpan(60, 23, cp(" Lopetus        "), white, blue);
}

TEST_F(TitleScreen, EverythingElseIsBlankOnBlack) {
    runQueuedKeys();
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The mask lists the areas the other tests look at: title, frame, field, legend, both
            // counter lines, the 34 status columns 25-58 and the odd menu rows. The even rows
            // between menu items stay outside it and must be blank. A new painted area has to be
            // added here.
            bool painted = (row == 1 && column <= 52) || onFrame(column, row) ||
                           inFieldArea(column, row) || (row == 24 && column <= 5) ||
                           (row == 25 && column <= 5) || (row == 24 && column >= 12 && column <= 15) ||
                           (row == 24 && column >= 25 && column <= 58) ||
                           (column >= 60 && column <= 75 && row % 2 == 1 && row >= 3 && row <= 23);
            if (painted) continue;
            EXPECT_EQ(cell(column, row).ch, ' ') << column << "," << row;
            EXPECT_EQ(cell(column, row).background, black) << column << "," << row;
        }
    }
}

// The counter as the step and the load keep it (a value above 9999 starts
// again from 0), and as showGeneration paints the kept value.
TEST(GenerationCounter, ShowsFourDigitsAndResetsAbove9999) {
    struct Case {
        std::int16_t generation;
        const char* shown;
        std::int16_t after;
    };
    ScriptedKeyboard keyboard;
    Console console(keyboard);
    // Three zeros stand before -5 and -1234 just as before 7, so negative values run past four
    // columns: "000-1234" takes eight. 9999 is the last value kept, and 10000 and 32767 both come
    // back as 0.
    for (const Case& c : {Case{7, "0007", 7}, Case{9, "0009", 9}, Case{10, "0010", 10}, Case{56, "0056", 56},
                          Case{99, "0099", 99}, Case{100, "0100", 100}, Case{999, "0999", 999},
                          Case{1000, "1000", 1000}, Case{9999, "9999", 9999}, Case{10000, "0000", 0}, Case{32767, "0000", 0},
                          Case{-5, "000-5", -5}, Case{-1234, "000-1234", -1234}}) {
        // A fresh model for each case keeps digits painted by the case before from passing as this
        // one's.
        console.model() = ScreenModel{};
        const std::int16_t kept = keptInCounter(c.generation);
        EXPECT_EQ(kept, c.after) << c.generation;
        showGeneration(console, kept);
        std::string shown;
        // The span read is as long as the expected text, from column 12 on, since negative values
        // are wider than four digits.
        for (int column = 12; column < 12 + static_cast<int>(std::string_view(c.shown).size()); ++column) {
            shown.push_back(static_cast<char>(console.model().at(column, 24).ch));
        }
        EXPECT_EQ(shown, c.shown) << c.generation;
    }
}

TEST(StatusTexts, AllAre34CharactersAndCoverEachOther) {
    for (StatusCode code : {StatusCode::menu, StatusCode::blank, StatusCode::loop, StatusCode::editor,
                            StatusCode::generating, StatusCode::loading}) {
        // With one common length a new status text overwrites the old one completely, and no
        // clearing is needed between them.
        EXPECT_EQ(statusText(code).size(), 34u) << int(code);
    }
    EXPECT_EQ(statusText(StatusCode::blank), std::string(34, ' '));
}

TEST(PanelLine, OnRow25TheCursorStaysBehindTheText) {
    ScriptedKeyboard keyboard;
    Console console(keyboard);
    // Starting on row 24, the first line ends with the cursor back at column 60, one row down. Row
    // 25 is the last, so after the second line the cursor stays there, two columns on, at 62.
    console.moveCursor(60, 24);
    panelLine(console, "ab");
    EXPECT_EQ(console.cursorColumn(), 60);
    EXPECT_EQ(console.cursorRow(), 25);
    panelLine(console, "cd");
    EXPECT_EQ(console.cursorColumn(), 62);
    EXPECT_EQ(console.cursorRow(), 25);
}

}  // namespace
}  // namespace zentilo
