// The renderer on a terminal smaller than the screen: its output, fed into a
// terminal emulator of that size, must show exactly the screen's top left
// after every update, however the updates fall, and it never writes past the
// window's edges.
#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "terminal/terminal_renderer.h"
#include "support/vterm_screen.h"

namespace zentilo {
namespace {

using testing::VtermScreen;

// Letters and blanks in random colours, in runs written where the cursor
// lands so that some wrap onto the next row; now and then the screen is
// cleared or scrolled, as the help viewer scrolls it, so the renderer's erases
// and its repaint after a scroll are clipped too.
void scribble(ScreenModel& model, std::mt19937& random, int writes) {
    switch (random() % 6) {
        case 0: model.clear(); break;
        case 1:
            model.moveCursor(1, kScreenRows);
            for (unsigned lines = 1 + random() % 3; lines > 0; --lines) model.writeLineEnd();
            break;
        default: break;
    }
    for (int i = 0; i < writes; ++i) {
        model.moveCursor(1 + static_cast<int>(random() % kScreenColumns), 1 + static_cast<int>(random() % kScreenRows));
        model.setTextColour(1 + static_cast<int>(random() % 15));
        model.setBackground(static_cast<int>(random() % 8));
        int run = 1 + static_cast<int>(random() % 90);
        for (int k = 0; k < run && model.cursorRow() < kScreenRows; ++k) {
            model.writeChar(random() % 4 == 0 ? ' ' : static_cast<std::uint8_t>('A' + random() % 26));
        }
    }
    model.moveCursor(1 + static_cast<int>(random() % kScreenColumns), 1 + static_cast<int>(random() % kScreenRows));
}

struct Size {
    int columns, rows;
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.columns << " x " << size.rows; }

class SmallWindows : public ::testing::TestWithParam<Size> {};

TEST_P(SmallWindows, ShowTheTopLeftAfterEveryUpdate) {
    const auto [columns, rows] = GetParam();
    VtermScreen terminal(columns, rows);
    ScreenModel model;
    TerminalRenderer renderer(TerminalProfile{}, TerminalSize{columns, rows});
    std::mt19937 random(columns * 100 + rows);
    for (int update = 0; update < 30; ++update) {
        scribble(model, random, update == 0 ? 200 : 1 + update % 7);
        std::string out;
        renderer.render(model, out);
        terminal.feed(out);
        ASSERT_EQ(terminal.differenceFrom(model, columns, rows), "") << "after update " << update;
    }
}

INSTANTIATE_TEST_SUITE_P(Small, SmallWindows,
                         ::testing::Values(Size{60, 20}, Size{79, 25}, Size{80, 24}, Size{1, 1}, Size{33, 7}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// A window of the screen's size or larger gets the same bytes as the screen
// itself: nothing is clipped.
TEST(SmallWindowsNot, AWindowOfTheScreensSizeOrWiderIsNotClipped) {
    std::mt19937 random(7);
    ScreenModel model;
    scribble(model, random, 200);
    std::string whole;
    TerminalRenderer(TerminalProfile{}, TerminalSize{}).render(model, whole);
    for (Size size : {Size{80, 25}, Size{120, 25}}) {
        ScreenModel again = model;
        std::string out;
        TerminalRenderer(TerminalProfile{}, TerminalSize{size.columns, size.rows}).render(again, out);
        EXPECT_EQ(out, whole) << size.columns << " x " << size.rows;
    }
}

}  // namespace
}  // namespace zentilo
