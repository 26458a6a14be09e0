// The renderer's bytes, fed into a real terminal emulator, must show exactly
// what the screen model holds, whatever was drawn before.
#include "console/terminal_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "console/console.h"
#include "screen/main_program.h"
#include "support/program_fixture.h"
#include "support/vterm_screen.h"

namespace zentilo {
namespace {

using testing::VtermScreen;

TEST(TerminalRenderer, FirstRenderShowsTheWholeModelOnAnUnknownTerminal) {
    VtermScreen terminal;
    // Leaves text, a moved cursor and an active red background that the first render cannot know
    // of.
    terminal.feed("garbage left by an earlier program\r\n\x1b[41mred");
    ScreenModel model;
    model.moveCursor(80, 25);
    model.setTextColour(14 + 16);
    model.setBackground(4);
    // Writing at column 80 of row 25 scrolls, so the character ends up on row 24 above a fresh row
    // in the pen's colours.
    model.writeChar(177);
    model.moveCursor(3, 7);
    TerminalRenderer renderer;
    std::string out;
    renderer.render(model, out);
    terminal.feed(out);
    EXPECT_EQ(terminal.differenceFrom(model), "");
}

TEST(TerminalRenderer, SecondRenderOfAnUnchangedModelSendsNothing) {
    ScreenModel model;
    model.writeChar('a');
    TerminalRenderer renderer;
    std::string out;
    renderer.render(model, out);
    // Emptied so that what is left afterwards can only come from the second render.
    out.clear();
    renderer.render(model, out);
    EXPECT_EQ(out, "");
}

TEST(TerminalRenderer, ControlBytesAreSentAsGlyphsNeverAsControls) {
    ScreenModel model;
    // 256 characters fill three rows and 16 columns, so nothing scrolls away.
    for (int ch = 0; ch < 256; ++ch) model.writeChar(static_cast<std::uint8_t>(ch));
    TerminalRenderer renderer;
    std::string out;
    renderer.render(model, out);
    // Every byte below 32 in the output belongs to an escape sequence the
    // renderer wrote itself: ESC is the only control byte sent.
    for (char byte : out) {
        // Where char is signed, bytes from 128 up are negative and would pass for control bytes.
        auto b = static_cast<unsigned char>(byte);
        if (b < 32 || b == 127) {
            ASSERT_EQ(b, 0x1b);
        }
    }
    VtermScreen terminal;
    terminal.feed(out);
    EXPECT_EQ(terminal.differenceFrom(model), "");
}

// Random console work between renders: writes anywhere in any colours,
// clears, scrolls and cursor moves.
TEST(TerminalRenderer, RandomWorkStaysInStepWithTheTerminal) {
    // The fixed seed makes a failure repeatable, so the run and frame in the message lead back to
    // it.
    std::mt19937 random(12345);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int run = 0; run < 20; ++run) {
        // Model, renderer and terminal live for the 30 frames of a run, so an error in what the
        // renderer remembers carries into later frames.
        ScreenModel model;
        TerminalRenderer renderer;
        VtermScreen terminal;
        for (int frame = 0; frame < 30; ++frame) {
            // Zero is allowed, which gives frames with no change.
            int operations = pick(0, 400);
            for (int i = 0; i < operations; ++i) {
                // Values 5 to 20 write, so about three quarters of the operations put characters
                // on the screen.
                switch (pick(0, 20)) {
                    case 0: model.clear(); break;
                    case 1: model.writeLineEnd(); break;
                    case 2: model.setTextColour(pick(0, 31)); break;
                    case 3: model.setBackground(pick(0, 7)); break;
                    case 4: model.moveCursor(pick(1, 80), pick(1, 25)); break;
                    default: model.writeChar(static_cast<std::uint8_t>(pick(0, 255))); break;
                }
            }
            std::string out;
            renderer.render(model, out);
            terminal.feed(out);
            ASSERT_EQ(terminal.differenceFrom(model), "") << "run " << run << " frame " << frame;
        }
    }
}

TEST(TerminalRenderer, InvalidateRepaintsEverything) {
    ScreenModel model;
    model.setBackground(1);
    model.clear();
    model.writeChar('z');
    TerminalRenderer renderer;
    std::string out;
    renderer.render(model, out);
    // Without this the second render would send nothing, as the model is unchanged.
    renderer.invalidate();
    VtermScreen fresh;  // a terminal that saw none of the first render
    std::string again;
    renderer.render(model, again);
    fresh.feed(again);
    EXPECT_EQ(fresh.differenceFrom(model), "");
}

class RenderedProgram : public testing::ProgramTest {};

TEST_F(RenderedProgram, TitleScreenShowsOnTheTerminal) {
    startUp();
    runQueuedKeys();
    TerminalRenderer renderer;
    std::string out;
    renderer.render(screen(), out);
    VtermScreen terminal;
    terminal.feed(out);
    EXPECT_EQ(terminal.differenceFrom(screen()), "");
    // Fixed glyphs read from the terminal itself, so the check does not rest on the comparison
    // with the model alone.
    EXPECT_EQ(terminal.at(1, 3).ch, U'▒');
    EXPECT_EQ(terminal.at(10, 1).ch, U'e');
    EXPECT_EQ(terminal.at(12, 1).ch, U'ä');
}

}  // namespace
}  // namespace zentilo
