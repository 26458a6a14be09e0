/*
 * Drives the screen model through its cursor, pen and write calls and reads the resulting cells
 * back with 1-based columns and rows. The pen, made of text colour, blink and background, stays
 * set between writes, so the order of colour calls and writes decides what a cell holds. The last
 * tests go through the console instead, to check number output and when a requested break takes
 * effect.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

TEST(ScreenModel, WritesAdvanceAndWrapAfterColumn80) {
    ScreenModel model;
    model.moveCursor(79, 3);
    model.writeChar('a');
    model.writeChar('b');
    EXPECT_EQ(model.at(79, 3).ch, 'a');
    EXPECT_EQ(model.at(80, 3).ch, 'b');
    EXPECT_EQ(model.cursorColumn(), 1);
    EXPECT_EQ(model.cursorRow(), 4);
}

TEST(ScreenModel, GoingBelowRow25ScrollsWithBlankRowInCurrentColours) {
    ScreenModel model;
    model.moveCursor(1, 1);
    model.writeChar('x');  // row 1 scrolls away
    model.moveCursor(5, 2);
    model.writeChar('y');
    model.moveCursor(80, 25);
    model.setBackground(4);
    model.setTextColour(14);
    model.writeChar('z');  // the wrap after column 80 on row 25 scrolls
    // 'y' has moved from row 2 to row 1, 'x' is gone, and 'z' has gone to row 24.
    EXPECT_EQ(model.at(5, 1).ch, 'y');
    EXPECT_EQ(model.at(1, 1).ch, ' ');
    EXPECT_EQ(model.at(80, 24).ch, 'z');
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(model.at(column, 25), (Cell{' ', 14, false, 4})) << column;
    }
    EXPECT_EQ(model.cursorColumn(), 1);
    EXPECT_EQ(model.cursorRow(), 25);

    model.writeLineEnd();  // a line end on row 25 scrolls too
    EXPECT_EQ(model.at(5, 1).ch, ' ');
    EXPECT_EQ(model.at(80, 23).ch, 'z');
    EXPECT_EQ(model.effects().scrolls, 2);
}

TEST(ScreenModel, OffScreenMovesAreIgnored) {
    ScreenModel model;
    model.moveCursor(10, 12);
    // A move with one bad coordinate is dropped whole: {0, 5} must not change the row to 5.
    for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}}) {
        model.moveCursor(column, row);
        EXPECT_EQ(model.cursorColumn(), 10);
        EXPECT_EQ(model.cursorRow(), 12);
    }
}

TEST(ScreenModel, TextColourFrom16BlinksAndBackgroundWrapsAt8) {
    struct Case {
        int textColour, background;
        std::uint8_t wantText;
        bool wantBlink;
        std::uint8_t wantBackground;
    };
    // The text colour is its value modulo 16 and blinks from 16 up: 142 is 8 * 16 + 14, so colour
    // 14 blinking. The background is taken modulo 8: 9 gives 1 and 15 gives 7.
    for (const Case& c : {Case{14, 4, 14, false, 4}, Case{142, 9, 14, true, 1},
                          Case{16, 15, 0, true, 7}, Case{31, 0, 15, true, 0}}) {
        ScreenModel model;
        model.setTextColour(c.textColour);
        model.setBackground(c.background);
        model.writeChar('q');
        EXPECT_EQ(model.at(1, 1), (Cell{'q', c.wantText, c.wantBlink, c.wantBackground}))
            << c.textColour << "/" << c.background;
    }
}

// What the pen holds shows in the cells written with it.
TEST(ScreenModel, DimChangesOnlyTheIntensityBit) {
    ScreenModel model;
    model.setBackground(3);
    model.setTextColour(15);
    model.dimText();
    model.writeChar('a');
    // A second dim must leave 7 as it is, not switch the intensity back on.
    model.dimText();
    model.writeChar('b');
    // 25 is colour 9 with blink; dimming takes 9 to 1 and keeps the blink.
    model.setTextColour(16 + 9);
    model.dimText();
    model.writeChar('c');
    EXPECT_EQ(model.at(1, 1), (Cell{'a', 7, false, 3}));
    EXPECT_EQ(model.at(2, 1), (Cell{'b', 7, false, 3}));
    EXPECT_EQ(model.at(3, 1), (Cell{'c', 1, true, 3}));
}

TEST(ScreenModel, ClearBlanksInCurrentColoursAndHomesCursor) {
    ScreenModel model;
    model.moveCursor(40, 20);
    model.writeChar('k');
    model.setBackground(1);
    model.setTextColour(3);
    model.clear();
    EXPECT_EQ(model.at(40, 20), (Cell{' ', 3, false, 1}));
    EXPECT_EQ(model.at(80, 25), (Cell{' ', 3, false, 1}));
    EXPECT_EQ(model.cursorColumn(), 1);
    EXPECT_EQ(model.cursorRow(), 1);
}

class ConsoleOperations : public testing::ProgramTest {};

TEST_F(ConsoleOperations, WriteNumberIsPlainDecimal) {
    console.moveCursor(1, 2);
    console.writeNumber(-42);
    console.writeNumber(0);
    console.writeNumber(9999);
    // Three numbers follow one another without padding: 8 characters, so the cursor stands at
    // column 9.
    EXPECT_EQ(textAt(1, 2, 9), "-4209999 ");
    EXPECT_EQ(console.cursorColumn(), 9);
    EXPECT_EQ(console.cursorRow(), 2);
}

TEST_F(ConsoleOperations, BreakWritesCaretCAndEndsWithStatus255AtTheNextWrite) {
    console.moveCursor(10, 5);
    keyboard.requestBreak();
    console.moveCursor(20, 6);  // a move is no write: nothing happens yet
    // Caught by hand, since EXPECT_THROW would not hand over the exit status.
    try {
        console.writeChar('x');
        FAIL() << "the break did not end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 255);
    }
    // The ^C replaces the 'x' at the new cursor position, and a line end follows.
    EXPECT_EQ(textAt(20, 6, 3), "^C ");
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.cursorRow(), 7);
}

TEST_F(ConsoleOperations, BreakTakesEffectAtTheNextKeyRead) {
    keyboard.queueKeys({'a'});
    keyboard.requestBreak();
    EXPECT_THROW(console.readKeyCode(), ProgramExit);
    // The break is noticed before a key is taken, so the queued 'a' is still there.
    EXPECT_EQ(keyboard.pending(), 1u);
}

}  // namespace
}  // namespace zentilo
