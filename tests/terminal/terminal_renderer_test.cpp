// The renderer's bytes, fed into a real terminal emulator, must show exactly
// what the screen model holds, whatever was drawn before, on every kind of
// terminal it is told of; and they must take the short ways the renderer
// knows (only the changed colour, moves or rewrites across gaps, erases,
// scrolls, invisible glyphs as blanks).
#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <random>

#include "console/console.h"
#include "console/cp437.h"
#include "program/main_program.h"
#include "support/program_fixture.h"
#include "support/vterm_screen.h"

namespace zentilo {
namespace {

using testing::VtermScreen;

TEST(TerminalRenderer, FirstRenderShowsTheWholeModelOnAnUnknownTerminal) {
    VtermScreen terminal;
    terminal.feed("garbage left by an earlier program\r\n\x1b[41mred");
    ScreenModel model;
    model.moveCursor(80, 25);
    model.setTextColour(14 + 16);
    model.setBackground(4);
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
    out.clear();
    renderer.render(model, out);
    EXPECT_EQ(out, "");
}

// The kinds of terminal the renderer is told of.
struct Mode {
    const char* name;
    int rows;  // of the terminal
};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

constexpr Mode kModes[] = {
    {"Screen80x25", 25},
    {"Taller80x30", 30},
};

// A model, a renderer and a libvterm terminal of the mode's size. Each row
// of a taller terminal below the screen is marked with its own number: a
// scroll must leave them where they are, and only an erase of the whole
// display may blank them (they are marked again then).
class RenderCheck {
public:
    explicit RenderCheck(const Mode& mode)
        : mode_(mode), renderer_(TerminalProfile{}, TerminalSize{kScreenColumns, mode.rows}),
          terminal_(kScreenColumns, mode.rows) {}

    ScreenModel model;

    // Renders and feeds the bytes; returns them. The caller checks
    // disagreement().
    std::string update() {
        std::string out;
        renderer_.render(model, out);
        terminal_.feed(out);
        belowProblem_ = checkBelow();
        if (belowProblem_.empty()) markBelow();
        return out;
    }

    // Empty when the terminal shows the model and kept what lies below it.
    std::string disagreement() const {
        std::string difference = terminal_.differenceFrom(model);
        return difference.empty() ? belowProblem_ : difference;
    }

    const VtermScreen& terminal() const { return terminal_; }

private:
    static std::u32string marker(int row) {
        std::string text = "row " + std::to_string(row);
        return std::u32string(text.begin(), text.end());
    }
    std::u32string rowStart(int row) const {
        std::u32string shown;
        for (int column = 1; column <= 6; ++column) shown.push_back(terminal_.at(column, row).ch);
        return shown;
    }
    std::string checkBelow() const {
        int marked = 0;
        for (int row = kScreenRows + 1; row <= mode_.rows; ++row) {
            if (rowStart(row) == marker(row)) {
                ++marked;
            } else if (rowStart(row) != U"      ") {
                return "row " + std::to_string(row) + " below the screen changed";
            }
        }
        bool allOrNone = marked == 0 || marked == mode_.rows - kScreenRows;
        return allOrNone ? "" : "some rows below the screen were erased, not all";
    }
    // Written behind the renderer's back, leaving the cursor and colours as
    // they were.
    void markBelow() {
        for (int row = kScreenRows + 1; row <= mode_.rows; ++row) {
            std::u32string wide = marker(row);
            std::string text(wide.begin(), wide.end());
            terminal_.feed("\x1b" "7\x1b[" + std::to_string(row) + ";1H" + text + "\x1b" "8");
        }
    }

    Mode mode_;
    TerminalRenderer renderer_;
    VtermScreen terminal_;
    std::string belowProblem_;
};

class RendererModes : public ::testing::TestWithParam<Mode> {};

INSTANTIATE_TEST_SUITE_P(All, RendererModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Random console work between renders: writes anywhere in any colours (often
// a glyph in its own background colour), runs of blanks, pages of lines that
// scroll, clears and cursor moves.
void randomWork(ScreenModel& model, std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = pick(0, 400); i > 0; --i) {
        switch (pick(0, 24)) {
            case 0: model.clear(); break;
            case 1: model.writeLineEnd(); break;
            case 2: model.setTextColour(pick(0, 31)); break;
            case 3: model.setBackground(pick(0, 7)); break;
            case 4: model.moveCursor(pick(1, 80), pick(1, 25)); break;
            case 5: {  // a glyph in its own background colour to come
                const int colour = pick(0, 7);
                model.setBackground(colour);
                model.setTextColour(colour + 16 * pick(0, 1));
                break;
            }
            case 6:
                for (int k = pick(1, 30); k > 0; --k) model.writeChar(' ');
                break;
            case 7:
                if (pick(0, 9) == 0) {
                    model.moveCursor(1, 25);
                    for (int line = pick(1, 30); line > 0; --line) {
                        for (int k = pick(0, 90); k > 0; --k) model.writeChar(static_cast<std::uint8_t>('a' + pick(0, 25)));
                        model.writeLineEnd();
                    }
                }
                break;
            default: model.writeChar(static_cast<std::uint8_t>(pick(0, 255))); break;
        }
    }
}

TEST_P(RendererModes, RandomWorkStaysInStepWithTheTerminal) {
    std::mt19937 random(12345);
    for (int run = 0; run < 20; ++run) {
        RenderCheck check(GetParam());
        for (int frame = 0; frame < 30; ++frame) {
            randomWork(check.model, random);
            check.update();
            ASSERT_EQ(check.disagreement(), "") << "run " << run << " frame " << frame;
        }
    }
}

// A page of lines written at the bottom, as the help viewer turns a page.
void writePage(ScreenModel& model, int lines, char first) {
    model.moveCursor(1, 25);
    for (int line = 0; line < lines; ++line) {
        model.writeLineEnd();
        for (int k = 0; k < 40 + line; ++k) model.writeChar(static_cast<std::uint8_t>(first + (line + k) % 20));
    }
}

// A terminal smaller than the screen: the renderer, told the size, paints
// only what falls inside it and never scrolls it, whatever the model did.
TEST(TerminalRenderer, ASmallTerminalShowsTheTopLeftWhenPagesScroll) {
    for (auto [columns, rows] : {std::pair{60, 20}, {80, 24}, {79, 25}}) {
        VtermScreen terminal(columns, rows);
        ScreenModel model;
        TerminalRenderer renderer(TerminalProfile{}, TerminalSize{columns, rows});
        std::mt19937 random(static_cast<unsigned>(columns * 100 + rows));
        for (int update = 0; update < 60; ++update) {
            // Every third update turns a page, which the terminal would scroll.
            if (update % 3 == 2) {
                writePage(model, 2 + update % 9, static_cast<char>('a' + update % 20));
            } else {
                randomWork(model, random);
            }
            std::string out;
            renderer.render(model, out);
            terminal.feed(out);
            ASSERT_EQ(terminal.differenceFrom(model, columns, rows), "")
                << columns << " x " << rows << ", update " << update;
        }
    }
}

TEST_P(RendererModes, ControlBytesGoOnlyAsEscapesAndLineControls) {
    RenderCheck check(GetParam());
    for (int ch = 0; ch < 256; ++ch) check.model.writeChar(static_cast<std::uint8_t>(ch));
    std::string out = check.update();
    // Every byte below 32 belongs to a sequence the renderer wrote itself or
    // is a line control: no glyph is sent as a control byte.
    for (char byte : out) {
        auto b = static_cast<unsigned char>(byte);
        if (b < 32 || b == 127) {
            ASSERT_TRUE(b == 0x1b || b == '\r' || b == '\n') << int(b);
        }
    }
    EXPECT_EQ(check.disagreement(), "");
}

TEST_P(RendererModes, APageThatScrollsIsScrolledOnAWholeTerminal) {
    const Mode& mode = GetParam();
    RenderCheck check(mode);
    check.model.setBackground(0);
    check.model.setTextColour(14);
    writePage(check.model, 25, 'a');
    check.update();
    ASSERT_EQ(check.disagreement(), "");

    writePage(check.model, 10, 'A');
    std::string turn = check.update();
    EXPECT_EQ(check.disagreement(), "");
    bool scrolled = turn.find(std::string(10, '\n')) != std::string::npos;
    EXPECT_TRUE(scrolled) << "a whole terminal scrolls";
    bool region = turn.find("\x1b[1;25r") != std::string::npos;
    EXPECT_EQ(region, mode.rows > kScreenRows) << "a scroll region only on a taller terminal";
    if (region) {
        EXPECT_NE(turn.find("\x1b[r"), std::string::npos) << "the region is given back";
    }
    // The fifteen rows that moved up are not sent again.
    EXPECT_LT(turn.size(), 10u * 60);
}

TEST_P(RendererModes, ScrolledInRowsTakeTheBackgroundInForce) {
    RenderCheck check(GetParam());
    check.model.setBackground(2);
    check.model.clear();
    for (int row = 1; row <= kScreenRows; ++row) {
        check.model.moveCursor(1, row);
        check.model.setTextColour(row % 16);
        for (int k = 0; k < row; ++k) check.model.writeChar('#');
    }
    check.update();
    // Three new rows in three backgrounds, the last one blinking.
    for (int background : {4, 5, 6}) {
        check.model.setBackground(background);
        check.model.setTextColour(background == 6 ? 30 : 14);
        check.model.moveCursor(1, 25);
        check.model.writeLineEnd();
    }
    check.update();
    EXPECT_EQ(check.disagreement(), "");
}

// The bytes of a second render after one change, from a terminal that shows
// the first state with its cursor where the change begins.
struct SmallChange {
    const char* what;
    void (*before)(ScreenModel&);
    void (*change)(ScreenModel&);
    const char* expected;
};

void penWhiteOnBlack(ScreenModel& m) {
    m.setBackground(0);
    m.setTextColour(15);
}

// White on black in force on the terminal too, left by a glyph at the bottom.
void whiteInForce(ScreenModel& m) {
    penWhiteOnBlack(m);
    m.moveCursor(1, 20);
    m.writeChar('w');
}

// The colours of a fresh model's blanks.
void penGreyOnBlack(ScreenModel& m) {
    m.setBackground(0);
    m.setTextColour(7);
}

const SmallChange kSmallChanges[] = {
    {"only the text colour changes",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(1, 1); m.writeChar('a'); },
     [](ScreenModel& m) { m.setTextColour(14); m.writeChar('b'); }, "\x1b[93mb"},
    {"only the background changes",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(1, 1); m.writeChar('a'); },
     [](ScreenModel& m) { m.setBackground(1); m.writeChar('b'); }, "\x1b[44mb"},
    {"blink goes on alone",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(1, 1); m.writeChar('a'); },
     [](ScreenModel& m) { m.setTextColour(15 + 16); m.writeChar('b'); }, "\x1b[5mb"},
    {"blink goes off with no reset",
     [](ScreenModel& m) { m.setBackground(0); m.setTextColour(15 + 16); m.moveCursor(1, 1); m.writeChar('a'); },
     [](ScreenModel& m) { m.setTextColour(15); m.writeChar('b'); }, "\x1b[25mb"},
    {"text colour and background in one sequence",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(1, 1); m.writeChar('a'); },
     [](ScreenModel& m) { m.setTextColour(8); m.setBackground(1); m.writeChar('b'); }, "\x1b[90;44mb"},
    {"an unchanged cell in the colours in force is rewritten, not jumped",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(10, 5); m.writeChar('.'); m.moveCursor(9, 5); },
     [](ScreenModel& m) { m.writeChar('A'); m.moveCursor(11, 5); m.writeChar('B'); }, "A.B"},
    {"an unchanged cell in other colours is jumped",
     [](ScreenModel& m) {
         m.setBackground(0);
         m.setTextColour(12);
         m.moveCursor(10, 5);
         m.writeChar('.');
         whiteInForce(m);
         m.moveCursor(9, 5);
     },
     [](ScreenModel& m) { m.writeChar('A'); m.moveCursor(11, 5); m.writeChar('B'); }, "A\x1b[CB"},
    {"a long gap is jumped with one move",
     [](ScreenModel& m) { whiteInForce(m); m.moveCursor(9, 5); },
     [](ScreenModel& m) { m.writeChar('A'); m.moveCursor(40, 5); m.writeChar('B'); }, "A\x1b[30CB"},
    {"the next row is reached by a line feed and a carriage return",
     [](ScreenModel& m) { whiteInForce(m); m.moveCursor(40, 5); },
     [](ScreenModel& m) { m.writeChar('A'); m.moveCursor(1, 6); m.writeChar('B'); }, "A\n\rB"},
    {"a row's tail gone blank is erased to the end of the row",
     [](ScreenModel& m) { penGreyOnBlack(m); m.moveCursor(30, 9); for (int k = 0; k < 20; ++k) m.writeChar('x'); m.moveCursor(30, 9); },
     [](ScreenModel& m) { for (int k = 0; k < 20; ++k) m.writeChar(' '); m.moveCursor(30, 9); }, "\x1b[K"},
    {"a run gone blank inside a row is erased by count",
     [](ScreenModel& m) { penGreyOnBlack(m); m.moveCursor(30, 9); for (int k = 0; k < 20; ++k) m.writeChar('x'); m.writeChar('!'); m.moveCursor(30, 9); },
     [](ScreenModel& m) { for (int k = 0; k < 20; ++k) m.writeChar(' '); m.moveCursor(30, 9); }, "\x1b[20X"},
    {"a run gone blank in another text colour is erased in the text colour in force",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(30, 9); for (int k = 0; k < 20; ++k) m.writeChar('x'); m.moveCursor(30, 9); },
     [](ScreenModel& m) { m.setTextColour(7); for (int k = 0; k < 20; ++k) m.writeChar(' '); m.moveCursor(30, 9); }, "\x1b[K"},
    {"a blank in another text colour is written in the text colour in force",
     [](ScreenModel& m) { penWhiteOnBlack(m); m.moveCursor(30, 9); m.writeChar('x'); m.writeChar('y'); m.moveCursor(30, 9); },
     [](ScreenModel& m) { m.setTextColour(7); m.writeChar(' '); m.moveCursor(31, 9); }, " "},
};

void PrintTo(const SmallChange& change, std::ostream* out) { *out << change.what; }

// A test's name from a sentence: each word capitalised, the rest dropped
// ("a row's tail gone blank" -> ARowsTailGoneBlank).
std::string nameOf(const char* sentence) {
    std::string name;
    bool wordStart = true;
    for (const char* at = sentence; *at != '\0'; ++at) {
        const unsigned char ch = static_cast<unsigned char>(*at);
        if (std::isalnum(ch)) {
            name.push_back(static_cast<char>(wordStart ? std::toupper(ch) : ch));
            wordStart = false;
        } else if (ch == ' ') {
            wordStart = true;
        }
    }
    return name;
}

class RendererSmallChanges : public ::testing::TestWithParam<SmallChange> {};

INSTANTIATE_TEST_SUITE_P(All, RendererSmallChanges, ::testing::ValuesIn(kSmallChanges),
                         [](const auto& info) { return nameOf(info.param.what); });

TEST_P(RendererSmallChanges, TakeTheShortWay) {
    const SmallChange& small = GetParam();
    for (const Mode& mode : {kModes[0], kModes[1]}) {
        RenderCheck check(mode);
        small.before(check.model);
        check.update();
        small.change(check.model);
        EXPECT_EQ(check.update(), small.expected) << small.what << " (" << mode.name << ")";
        EXPECT_EQ(check.disagreement(), "") << small.what << " (" << mode.name << ")";
    }
}

// An empty field: "@" in blue on blue, with a few visible cells among them.
void drawFieldRow(ScreenModel& model, int row, int visibleEvery) {
    model.setBackground(1);
    for (int column = 2; column <= 56; ++column) {
        model.moveCursor(column, row);
        model.setTextColour(column % visibleEvery == 0 ? 15 : 1);
        model.writeChar('@');
    }
}

TEST_P(RendererModes, GlyphsInTheirOwnBackgroundGoAsBlanksWhenLooksCount) {
    const Mode& mode = GetParam();
    RenderCheck check(mode);
    check.model.setBackground(0);
    check.model.clear();
    check.update();
    drawFieldRow(check.model, 4, 5);
    std::string out = check.update();
    EXPECT_EQ(check.disagreement(), "");
    auto glyphsSent = std::count(out.begin(), out.end(), '@');
    EXPECT_EQ(glyphsSent, 11);

    // A blank where an invisible glyph was looks the same: nothing to send.
    check.model.setBackground(1);
    check.model.setTextColour(7);
    check.model.moveCursor(2, 4);
    check.model.writeChar(' ');
    check.model.moveCursor(1, 1);
    out = check.update();
    EXPECT_EQ(out.find(' '), std::string::npos) << out;
    EXPECT_EQ(check.disagreement(), "");

    // A glyph that becomes visible is sent, whatever stood there.
    check.model.setTextColour(11);
    check.model.moveCursor(3, 4);
    check.model.writeChar('@');
    check.update();
    EXPECT_EQ(check.disagreement(), "");
    EXPECT_EQ(check.terminal().at(3, 4).ch, U'@');
}

// The bytes of one small frame on a terminal with REP, from a blank black
// screen, the cursor left at the top left: a run of one glyph is repeated
// only where REP is shorter than the glyphs, and a row whose colours
// alternate is written one colour at a time where that is shorter.
struct FixtureFrame {
    const char* what;
    void (*draw)(ScreenModel&);
    const char* expected;
};
void PrintTo(const FixtureFrame& frame, std::ostream* out) { *out << frame.what; }

void writeRun(ScreenModel& m, int column, int row, int colour, const char* glyphs) {
    m.moveCursor(column, row);
    m.setTextColour(colour);
    for (const char* at = glyphs; *at != '\0'; ++at) m.writeChar(static_cast<std::uint8_t>(*at));
}

const FixtureFrame kFixtureFrames[] = {
    {"ten of one glyph are one and a repeat",
     [](ScreenModel& m) { writeRun(m, 3, 2, 7, "##########"); }, "\n\x1b[2C#\x1b[9b\x1b[H"},
    {"three of one glyph are written, a repeat being longer",
     [](ScreenModel& m) { writeRun(m, 3, 2, 7, "###"); }, "\n\x1b[2C###\x1b[H"},
    {"alternating colours go one colour at a time",
     [](ScreenModel& m) {
         for (int column = 1; column <= 12; ++column) writeRun(m, column, 2, column % 2 ? 12 : 10, column % 2 ? "a" : "b");
     },
     // 57 bytes; in order each cell would need its colour: 73.
     "\n\x1b[91ma\x1b[Ca\x1b[Ca\x1b[Ca\x1b[Ca\x1b[Ca\x1b[2G\x1b[92mb\x1b[Cb\x1b[Cb\x1b[Cb\x1b[Cb\x1b[Cb\x1b[H"},
    {"a cell two columns back is reached by two backspaces",
     [](ScreenModel& m) { writeRun(m, 3, 2, 12, "a"); writeRun(m, 4, 2, 10, "b"); writeRun(m, 5, 2, 12, "a");
                          writeRun(m, 6, 2, 10, "b"); },
     "\n\x1b[2C\x1b[91ma\x1b[Ca\b\b\x1b[92mb\x1b[Cb\x1b[H"},
    {"two colours on many rows go in one sweep over the screen each",
     [](ScreenModel& m) {
         for (int row = 2; row <= 5; ++row) {
             writeRun(m, 3, row, 12, "a");
             writeRun(m, 5, row, 10, "b");
         }
     },
     // Row by row each row would set both colours: 8 changes of colour.
     "\n\x1b[2C\x1b[91ma\n\ba\n\ba\n\ba\x1b[2;5H\x1b[92mb\n\bb\n\bb\n\bb\x1b[H"},
    {"two colours in two runs go in order",
     [](ScreenModel& m) { writeRun(m, 1, 2, 12, "aaaa"); writeRun(m, 5, 2, 10, "bbbb"); },
     "\n\x1b[91maaaa\x1b[92mbbbb\x1b[H"},
};

class RendererFixtureFrames : public ::testing::TestWithParam<FixtureFrame> {};

INSTANTIATE_TEST_SUITE_P(WithRep, RendererFixtureFrames, ::testing::ValuesIn(kFixtureFrames),
                         [](const auto& info) { return nameOf(info.param.what); });

TEST_P(RendererFixtureFrames, AreExactlyTheShortestBytes) {
    TerminalProfile profile;
    profile.capabilities.repeat = true;
    TerminalRenderer renderer(profile, TerminalSize{});
    ScreenModel model;
    std::string first;
    renderer.render(model, first);
    GetParam().draw(model);
    model.moveCursor(1, 1);
    std::string out;
    renderer.render(model, out);
    EXPECT_EQ(out, GetParam().expected);
    VtermScreen terminal;
    terminal.feed(first + out);
    EXPECT_EQ(terminal.differenceFrom(model), "");
}

class RenderedProgram : public testing::ProgramTest {};

TEST_F(RenderedProgram, TitleScreenShowsOnTheTerminal) {
    startUp();
    runQueuedKeys();
    TerminalRenderer renderer;
    std::string out;
    renderer.render(console.model(), out);
    VtermScreen terminal;
    terminal.feed(out);
    EXPECT_EQ(terminal.differenceFrom(console.model()), "");
    EXPECT_EQ(terminal.at(1, 3).ch, U'▒');
    EXPECT_EQ(terminal.at(10, 1).ch, U'e');
    EXPECT_EQ(terminal.at(12, 1).ch, U'ä');
}

}  // namespace
}  // namespace zentilo
