// The first frame on a terminal an earlier program left in bold, underline,
// reverse and blink: nothing of those may remain anywhere on the screen.
#include <vterm.h>

#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"
#include "terminal/terminal_renderer.h"

namespace zentilo {
namespace {

TEST(FirstPaint, ResetsTheAttributesAnEarlierProgramLeft) {
    VTerm* vt = vterm_new(kScreenRows, kScreenColumns);
    vterm_set_utf8(vt, 1);
    VTermScreen* shown = vterm_obtain_screen(vt);
    vterm_screen_reset(shown, 1);
    const std::string leftBehind = "\x1b[1;4;7;5m";
    vterm_input_write(vt, leftBehind.data(), leftBehind.size());

    // A screen with text, blanks in colour and one blinking word, as the
    // program's first frame could be.
    ScreenModel model;
    model.setBackground(1);
    model.setTextColour(14);
    model.clear();
    for (char ch : std::string("ZENTILO")) model.writeChar(static_cast<std::uint8_t>(ch));
    model.moveCursor(10, 12);
    model.setTextColour(14 + 16);
    for (char ch : std::string("blink")) model.writeChar(static_cast<std::uint8_t>(ch));

    TerminalRenderer renderer;
    std::string bytes;
    renderer.render(model, bytes);
    vterm_input_write(vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(shown);

    int wrong = 0;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(shown, VTermPos{row, column}, &cell);
            const bool blinks = model.at(column + 1, row + 1).blink;
            if (cell.attrs.bold || cell.attrs.underline || cell.attrs.reverse || cell.attrs.blink != blinks) {
                if (++wrong <= 3) {
                    ADD_FAILURE() << "cell (" << column + 1 << "," << row + 1 << "): bold " << cell.attrs.bold
                                  << ", underline " << cell.attrs.underline << ", reverse " << cell.attrs.reverse
                                  << ", blink " << cell.attrs.blink;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    vterm_free(vt);
}

}  // namespace
}  // namespace zentilo
