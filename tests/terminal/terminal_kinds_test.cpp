// The renderer on each kind of terminal people use, as its terminfo entry, the
// locale and the palette set it up: after random work its bytes, fed into
// libvterm where libvterm emulates the kind and into a model of the kind
// where it does not (no bce, the Linux console's intensity rule, an 8-bit
// terminal's C1 controls, no colours at all), must show what the screen model
// holds in the kind's colours and glyphs, using nothing the kind lacks. No
// cell may show the terminal's default colours where the screen has a colour:
// on a light theme they are white. Also the pieces the profile is made of:
// the terminfo look-up, the colour choice, the glyph sets.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "terminal/cursor_move.h"
#include "terminal/pen_change.h"
#include "terminal/monochrome_look.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_renderer.h"
#include "support/program_fixture.h"
#include "support/terminal_model.h"
#include "support/vterm_screen.h"

namespace zentilo {
namespace {

using testing::TerminalModel;
using testing::TerminalModelKind;
using testing::VtermScreen;

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr const char* kAscii = "ANSI_X3.4-1968";

int ansi(int pc) { return kAnsiOfPc[pc & 7] + (pc & 8); }

// The colour a kind shows for a PC colour, as the model or libvterm hold it:
// never the default (-1) but in monochrome, where there are no others. The
// values are written out, not taken from the program's tables.
int expectedColour(int pc, const TerminalProfile& profile) {
    static constexpr int k256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    static constexpr int kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    switch (profile.colours) {
        case ColourMode::eight:
        case ColourMode::sixteen: return ansi(pc);
        case ColourMode::palette256: return k256[pc];
        case ColourMode::direct: return testing::kModelRgb | kRgb[pc];
        case ColourMode::monochrome: return -1;
    }
    return -99;
}

struct Kind {
    const char* name;
    std::function<TerminalProfile()> profile;
    TerminalModelKind model;
    bool vterm;  // libvterm emulates it too
};

TerminalProfile fromTerminfo(const char* term, PaletteChoice palette, const char* colorterm, const char* codeset,
                             bool screenSession = false) {
    TerminalSetting setting;
    setting.colorterm = colorterm;
    setting.screenSession = screenSession;
    return profileFor(readTerminfo(term), palette, setting, codeset);
}

TerminalModelKind modelOf(bool bce, bool linux, bool utf8, const TerminalCapabilities& caps) {
    return TerminalModelKind{bce, linux, utf8, caps.columnRowMoves, caps.eraseCharacters, caps.repeat};
}

// The capabilities the program takes inside GNU screen for TERM=xterm-256color.
TerminalCapabilities xtermInsideScreen() {
    TerminalSetting setting;
    setting.screenSession = true;
    return asTheTerminalActs(readTerminfo("xterm-256color"), setting);
}

const Kind kKinds[] = {
    {"Default", [] { return TerminalProfile{}; }, {true, false, true, true, true, false}, true},
    {"Xterm256", [] { return fromTerminfo("xterm-256color", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(true, false, true, readTerminfo("xterm-256color")), true},
    {"Xterm256TerminalPalette",
     [] { return fromTerminfo("xterm-256color", PaletteChoice::terminal, "truecolor", "UTF-8"); },
     modelOf(true, false, true, readTerminfo("xterm-256color")), true},
    {"XtermTrueColour", [] { return fromTerminfo("xterm-256color", PaletteChoice::pc, "truecolor", "UTF-8"); },
     modelOf(true, false, true, readTerminfo("xterm-256color")), false},
    {"GnuScreen", [] { return fromTerminfo("screen", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(false, false, true, readTerminfo("screen")), false},
    {"XtermInsideGnuScreen",
     [] { return fromTerminfo("xterm-256color", PaletteChoice::pc, "truecolor", "UTF-8", true); },
     modelOf(false, false, true, xtermInsideScreen()), false},
    {"Tmux256", [] { return fromTerminfo("tmux-256color", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(false, false, true, readTerminfo("tmux-256color")), false},
    {"LinuxConsole", [] { return fromTerminfo("linux", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(true, true, true, readTerminfo("linux")), false},
    {"XtermInCLocale", [] { return fromTerminfo("xterm-256color", PaletteChoice::pc, nullptr, kAscii); },
     modelOf(true, false, false, readTerminfo("xterm-256color")), false},
    {"ScreenInLatin1", [] { return fromTerminfo("screen", PaletteChoice::pc, nullptr, "ISO-8859-1"); },
     modelOf(false, false, false, readTerminfo("screen")), false},
    {"LinuxInLatin9", [] { return fromTerminfo("linux", PaletteChoice::pc, nullptr, "ISO-8859-15"); },
     modelOf(true, true, false, readTerminfo("linux")), false},
    {"Vt100InCLocale", [] { return fromTerminfo("vt100", PaletteChoice::pc, nullptr, kAscii); },
     modelOf(false, false, false, readTerminfo("vt100")), false},
    {"XtermMono", [] { return fromTerminfo("xterm-mono", PaletteChoice::pc, "truecolor", "UTF-8"); },
     modelOf(false, false, true, readTerminfo("xterm-mono")), false},
    {"Ansi", [] { return fromTerminfo("ansi", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(false, true, true, readTerminfo("ansi")), false},
    {"Screen256", [] { return fromTerminfo("screen-256color", PaletteChoice::pc, "truecolor", "UTF-8"); },
     modelOf(false, false, true, readTerminfo("screen-256color")), false},
    {"Vt220", [] { return fromTerminfo("vt220", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(false, false, true, readTerminfo("vt220")), false},
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

bool isBlankGlyph(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// What a terminal shows at one cell, from either emulator.
struct Shown {
    char32_t ch;
    bool lineDrawing;
    int foreground, background;
    bool blink;
    bool reverse;
};

// A cell as a kind shows it: in monochrome its look there (its glyph, reverse
// video for a highlight), else the cell itself.
struct Expected {
    Cell cell;
    bool reverse = false;
};
Expected expectedCell(const Cell& want, const Cell& look, const TerminalProfile& profile) {
    if (profile.colours != ColourMode::monochrome) return {want, false};
    return {Cell{look.ch, 0, look.blink, 0}, look.background != 0};
}

// Empty when the shown cells and cursor are the screen model in the kind's
// colours and glyphs; else the first difference.
std::string difference(const std::function<Shown(int, int)>& shownAt, int cursorColumn, int cursorRow,
                       const ScreenModel& model, const TerminalProfile& profile) {
    std::array<Cell, kScreenColumns * kScreenRows> looks;
    monochromeScreen(model, looks.data());
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& model_ = model.at(column, row);
            const Expected expected =
                expectedCell(model_, looks[(row - 1) * kScreenColumns + column - 1], profile);
            const Cell& want = expected.cell;
            const Shown got = shownAt(column, row);
            const int background = expectedColour(want.background, profile);
            const int foreground = expectedColour(want.text, profile);
            std::ostringstream where;
            where << "cell " << column << "," << row << " (cp437 " << int(model_.ch) << " text " << int(model_.text)
                  << " on " << int(model_.background) << "): ";
            if (got.background != background) {
                return where.str() + "background " + std::to_string(got.background) + " instead of " +
                       std::to_string(background);
            }
            if (got.reverse != expected.reverse) return where.str() + "reverse video differs";
            const bool invisible = isBlankGlyph(want.ch) || want.text == want.background;
            if (invisible) {
                // A glyph in its background's colour: drawn in the foreground
                // form of that PC colour.
                const int hidden = expectedColour(want.background, profile);
                if (got.ch != U' ' && got.ch != 0xA0 && !(want.text == want.background && got.foreground == hidden)) {
                    return where.str() + "shows a glyph where the cell looks blank";
                }
                continue;
            }
            const OutGlyph& glyph = profile.glyphs.glyphs[want.ch];
            const char32_t ch = profile.glyphs.utf8 ? cp437ToUnicode(want.ch)
                                                     : static_cast<unsigned char>(glyph.bytes[0]);
            if (got.ch != ch || got.lineDrawing != glyph.lineDrawing) {
                return where.str() + "glyph " + std::to_string(got.ch) + (got.lineDrawing ? " (line drawing)" : "") +
                       " instead of " + std::to_string(ch) + (glyph.lineDrawing ? " (line drawing)" : "");
            }
            if (got.foreground != foreground) {
                return where.str() + "foreground " + std::to_string(got.foreground) + " instead of " +
                       std::to_string(foreground);
            }
            if (got.blink != want.blink) return where.str() + "blink differs";
        }
    }
    if (cursorColumn != model.cursorColumn() || cursorRow != model.cursorRow()) {
        return "cursor at " + std::to_string(cursorColumn) + "," + std::to_string(cursorRow) + " instead of " +
               std::to_string(model.cursorColumn()) + "," + std::to_string(model.cursorRow());
    }
    return "";
}

std::string modelDifference(const TerminalModel& terminal, const ScreenModel& model, const TerminalProfile& profile) {
    if (!terminal.problems().empty()) return "the terminal met: " + terminal.problems().front();
    return difference(
        [&](int column, int row) {
            const testing::ModelCell& c = terminal.at(column, row);
            return Shown{c.ch, c.lineDrawing, terminal.shownForeground(column, row), c.background, c.blink, c.reverse};
        },
        terminal.cursorColumn(), terminal.cursorRow(), model, profile);
}

std::string vtermDifference(const VtermScreen& terminal, const ScreenModel& model, const TerminalProfile& profile) {
    return difference(
        [&](int column, int row) {
            VtermScreen::Shown s = terminal.at(column, row);
            return Shown{s.ch, false, s.foreground, s.background, s.blink, false};
        },
        terminal.cursorColumn(), terminal.cursorRow(), model, profile);
}

// Work like the program's: text and runs of one glyph in all colours, the
// frame's shade, letters with dots, any byte at all, clears and scrolls.
void randomWork(ScreenModel& model, std::mt19937& random) {
    static const std::uint8_t kGlyphs[] = {' ', '@', 177, 'a', 'Z', 132, 148, 142, 196, 205, 201, 187, 255, 0, '0', 'q'};
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int steps = 1 + below(40);
    for (int i = 0; i < steps; ++i) {
        switch (below(10)) {
            case 0: model.setTextColour(below(32)); break;
            case 1: model.setBackground(below(8)); break;
            case 2: model.moveCursor(1 + below(kScreenColumns), 1 + below(kScreenRows)); break;
            case 3:
                if (below(8) == 0) model.clear();
                break;
            case 4:
                if (below(4) == 0) {
                    model.moveCursor(1 + below(kScreenColumns), kScreenRows);
                    model.writeLineEnd();
                }
                break;
            case 5: model.writeChar(static_cast<std::uint8_t>(below(256))); break;
            case 6: {
                const std::uint8_t ch = kGlyphs[below(sizeof kGlyphs)];
                for (int n = below(60); n > 0; --n) model.writeChar(ch);
                break;
            }
            default:
                for (int n = below(12); n > 0; --n) model.writeChar(kGlyphs[below(sizeof kGlyphs)]);
                break;
        }
    }
    model.moveCursor(1 + below(kScreenColumns), 1 + below(kScreenRows));
}

class TerminalKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(TerminalKinds, RandomWorkShowsTheScreenInTheKindsColoursAndGlyphs) {
    const Kind& kind = GetParam();
    const TerminalProfile profile = kind.profile();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        ScreenModel model;
        TerminalRenderer renderer(profile, TerminalSize{});
        TerminalModel terminal(kind.model);
        VtermScreen vterm;
        for (int round = 0; round < 30; ++round) {
            randomWork(model, random);
            std::string out;
            renderer.render(model, out);
            terminal.feed(out);
            ASSERT_EQ(modelDifference(terminal, model, profile), "")
                << "seed " << seed << " round " << round << "\n" << ::testing::PrintToString(out);
            if (kind.vterm) {
                vterm.feed(out);
                ASSERT_EQ(vtermDifference(vterm, model, profile), "")
                    << "libvterm, seed " << seed << " round " << round << "\n"
                    << ::testing::PrintToString(out);
            }
            if (!profile.glyphs.utf8) {
                for (char byte : out) {
                    auto b = static_cast<unsigned char>(byte);
                    ASSERT_FALSE(b >= 0x80 && b < 0xA0) << "a C1 byte " << int(b) << " outside UTF-8";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TerminalKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// The program's own screens, with a random field on them, on each kind: where
// there are colours no cell is left in the default background (the frame,
// the title, the counter and the legend's digits stay black where erases do
// not take the background, so a light theme cannot turn them white); without
// colours the five levels are five glyphs and the menu's highlight is in
// reverse video.
class KindsProgramScreen : public testing::ProgramTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(KindsProgramScreen, ShowsInTheKindsColoursOnALightTheme) {
    const Kind& kind = GetParam();
    const TerminalProfile profile = kind.profile();
    startUp();
    runMenuItem(7, {});  // the generator
    runMenuItem(1, {});  // a step; the first item stays highlighted
    TerminalRenderer renderer(profile, TerminalSize{});
    TerminalModel terminal(kind.model);
    std::string out;
    renderer.render(console.model(), out);
    terminal.feed(out);
    ASSERT_EQ(modelDifference(terminal, console.model(), profile), "");
    int defaultBackgrounds = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) defaultBackgrounds += terminal.at(column, row).background == -1;
    }
    EXPECT_EQ(defaultBackgrounds, profile.colours == ColourMode::monochrome ? kScreenColumns * kScreenRows : 0);
    if (profile.colours == ColourMode::monochrome) {
        // The legend: one glyph per level; the highlighted menu item reversed.
        std::u32string legend;
        for (int column = 1; column <= 5; ++column) legend.push_back(terminal.at(column, 24).ch);
        EXPECT_EQ(legend, U" .:o@");
        // (Its text from column 61; the blank before it is not reversed.)
        EXPECT_TRUE(terminal.at(61, 3).reverse) << "the first item, highlighted";
        EXPECT_FALSE(terminal.at(60, 3).reverse) << "the blank before it";
        EXPECT_FALSE(terminal.at(61, 5).reverse) << "the second item";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsProgramScreen,
                         ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// A whole screen cleared to blue, as the field is, on a terminal whose erases
// leave the default background: every cell blue all the same.
TEST(TerminalKindsScreen, ABlueScreenIsBlueWhereErasesDoNotTakeTheBackground) {
    const TerminalProfile profile = fromTerminfo("screen", PaletteChoice::pc, nullptr, "UTF-8");
    ScreenModel model;
    model.setBackground(1);
    model.clear();
    model.moveCursor(2, 4);
    model.setTextColour(1);
    for (int i = 0; i < 55; ++i) model.writeChar('@');
    TerminalRenderer renderer(profile, TerminalSize{});
    std::string out;
    renderer.render(model, out);
    TerminalModel terminal(modelOf(false, true, true, profile.capabilities));
    terminal.feed(out);
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            ASSERT_EQ(terminal.at(column, row).background, kAnsiOfPc[1]) << column << "," << row;
        }
    }
}

// The Linux console's rule: a dim colour after a bright one must clear the
// intensity, or level 3 (light grey) shows white like level 4.
TEST(TerminalKindsLinux, ADimColourAfterABrightOneShowsDim) {
    const TerminalProfile profile = fromTerminfo("linux", PaletteChoice::pc, nullptr, "UTF-8");
    ScreenModel model;
    model.setTextColour(15);
    model.writeChar('@');
    model.setTextColour(7);
    model.writeChar('@');
    model.setTextColour(14);
    model.writeChar('@');
    model.setTextColour(6);
    model.writeChar('@');
    TerminalRenderer renderer(profile, TerminalSize{});
    std::string out;
    renderer.render(model, out);
    TerminalModel terminal(TerminalModelKind{true, true, true});
    terminal.feed(out);
    EXPECT_EQ(terminal.shownForeground(1, 1), ansi(15));
    EXPECT_EQ(terminal.shownForeground(2, 1), ansi(7));
    EXPECT_EQ(terminal.shownForeground(3, 1), ansi(14));
    EXPECT_EQ(terminal.shownForeground(4, 1), ansi(6));
    EXPECT_EQ(out.find("\x1b[9"), std::string::npos) << "no SGR 90-97 on an 8-colour terminal";
}

TEST(TerminalKindsModel, TheLinuxRuleKeepsBoldThroughADimColour) {
    // The model itself: the fault the renderer must avoid shows in it.
    TerminalModel terminal(TerminalModelKind{true, true, true});
    terminal.feed("\x1b[97m@\x1b[37m@");
    EXPECT_EQ(terminal.shownForeground(2, 1), 15);
    TerminalModel noBce(TerminalModelKind{false, false, true});
    noBce.feed("\x1b[44m\x1b[2J");
    EXPECT_EQ(noBce.at(1, 1).background, -1);
    TerminalModel eightBit(TerminalModelKind{true, false, false});
    eightBit.feed("\xe2\x96\x92");
    EXPECT_FALSE(eightBit.problems().empty());
}

// The terminfo look-up, for the entries people meet.
TEST(Terminfo, TheEntriesPeopleMeet) {
    struct Case {
        const char* term;
        bool addressable, bce, ech, moves, rep;
        int colours;
        const char* shapeOn;
        const char* shapeOff;
        const char* lineDrawingOn;
    };
    const Case cases[] = {
        {"xterm-256color", true, true, true, true, true, 256, "\x1b[3 q", "\x1b[2 q", "\x1b(0"},
        {"tmux-256color", true, false, false, true, false, 256, "\x1b[3 q", "\x1b[2 q", "\x0e"},
        {"screen", true, false, false, true, false, 8, "", "", "\x0e"},
        {"linux", true, true, true, true, false, 8, "", "", "\x0e"},
        {"vt100", true, false, false, false, false, -1, "", "", "\x0e"},
        {"dumb", false, false, false, false, false, -1, "", "", ""},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = readTerminfo(c.term);
        EXPECT_EQ(caps.name, c.term);
        EXPECT_EQ(caps.addressable, c.addressable) << c.term;
        EXPECT_EQ(caps.backgroundErase, c.bce) << c.term;
        EXPECT_EQ(caps.eraseCharacters, c.ech) << c.term;
        EXPECT_EQ(caps.columnRowMoves, c.moves) << c.term;
        EXPECT_EQ(caps.repeat, c.rep) << c.term;
        EXPECT_EQ(caps.colours, c.colours) << c.term;
        EXPECT_EQ(caps.cursorShapeOn, c.shapeOn) << c.term;
        EXPECT_EQ(caps.cursorShapeOff, c.shapeOff) << c.term;
        EXPECT_EQ(caps.lineDrawingOn, c.lineDrawingOn) << c.term;
        if (caps.hasLineDrawing()) {
            EXPECT_EQ(caps.lineDrawing['a'], 'a') << c.term;
        }
    }
}

TEST(Terminfo, NoNameOrAnUnknownOneGivesTheXtermCompatibleSet) {
    for (const char* term : {static_cast<const char*>(nullptr), "", "no-such-terminal-anywhere"}) {
        TerminalCapabilities caps = readTerminfo(term);
        EXPECT_EQ(caps.name, "");
        EXPECT_TRUE(caps.addressable && caps.backgroundErase && caps.eraseCharacters && caps.columnRowMoves);
        EXPECT_FALSE(caps.repeat);
        EXPECT_EQ(caps.colours, 16);
        EXPECT_EQ(chooseColours(caps, PaletteChoice::pc, TerminalSetting{}), ColourMode::sixteen);
    }
}

// The colour rules, one case a line: the entry (its name, colours and
// RGB/Tc), where it runs (STY), COLORTERM and the palette asked for.
TEST(Colours, TheModeFollowsTheEntryWhereItRunsColortermAndThePalette) {
    struct Case {
        const char* name;
        int colours;
        bool rgb;
        bool screenSession;
        PaletteChoice palette;
        const char* colorterm;
        ColourMode expected;
    };
    const Case cases[] = {
        {"xterm-256color", 256, false, false, PaletteChoice::pc, nullptr, ColourMode::palette256},
        {"xterm-256color", 256, false, false, PaletteChoice::pc, "truecolor", ColourMode::direct},
        {"ansi", 8, false, false, PaletteChoice::pc, "24bit", ColourMode::direct},
        {"xterm-256color", 256, false, false, PaletteChoice::pc, "yes", ColourMode::palette256},
        {"xterm-256color", 256, false, false, PaletteChoice::terminal, nullptr, ColourMode::sixteen},
        {"xterm-256color", 256, false, false, PaletteChoice::terminal, "truecolor", ColourMode::sixteen},
        {"xterm", 16, false, false, PaletteChoice::pc, nullptr, ColourMode::sixteen},
        {"linux", 8, false, false, PaletteChoice::pc, nullptr, ColourMode::eight},
        {"linux", 8, false, false, PaletteChoice::terminal, nullptr, ColourMode::eight},
        // No colours, or fewer than 8: monochrome, whatever COLORTERM says.
        {"vt100", -1, false, false, PaletteChoice::pc, nullptr, ColourMode::monochrome},
        {"xterm-mono", -1, false, false, PaletteChoice::pc, "truecolor", ColourMode::monochrome},
        {"odd", 2, false, false, PaletteChoice::terminal, nullptr, ColourMode::monochrome},
        // GNU screen keeps the outer COLORTERM but shows no 24-bit colour.
        {"screen", 8, false, false, PaletteChoice::pc, "truecolor", ColourMode::sixteen},
        {"screen-256color", 256, false, false, PaletteChoice::pc, "truecolor", ColourMode::palette256},
        {"xterm-256color", 256, false, true, PaletteChoice::pc, "truecolor", ColourMode::palette256},
        {"xterm-direct", 256, true, true, PaletteChoice::pc, "truecolor", ColourMode::direct},
        // screen's 8-colour entries: bright colours as SGR 90-97.
        {"screen", 8, false, true, PaletteChoice::pc, nullptr, ColourMode::sixteen},
        {"screen.linux", 8, false, true, PaletteChoice::terminal, nullptr, ColourMode::sixteen},
        {"ansi", 8, false, true, PaletteChoice::pc, nullptr, ColourMode::eight},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps;
        caps.name = c.name;
        caps.colours = c.colours;
        caps.directColour = c.rgb;
        TerminalSetting setting;
        setting.colorterm = c.colorterm;
        setting.screenSession = c.screenSession;
        EXPECT_EQ(chooseColours(caps, c.palette, setting), c.expected)
            << c.name << ", " << c.colours << " colours, STY " << (c.screenSession ? "set" : "unset")
            << ", COLORTERM " << (c.colorterm ? c.colorterm : "unset");
    }
}

// Inside GNU screen an entry that claims xterm gets screen's own set; outside
// it, or for other entries, the entry stands.
TEST(Colours, InsideScreenAnXtermEntryLosesRepAndBce) {
    TerminalSetting inScreen;
    inScreen.screenSession = true;
    const TerminalCapabilities xterm = readTerminfo("xterm-256color");
    ASSERT_TRUE(xterm.repeat && xterm.backgroundErase);
    const TerminalCapabilities inside = asTheTerminalActs(xterm, inScreen);
    EXPECT_FALSE(inside.repeat);
    EXPECT_FALSE(inside.backgroundErase);
    EXPECT_TRUE(inside.eraseCharacters && inside.columnRowMoves);
    const TerminalCapabilities outside = asTheTerminalActs(xterm, TerminalSetting{});
    EXPECT_TRUE(outside.repeat && outside.backgroundErase);
    const TerminalCapabilities linux = asTheTerminalActs(readTerminfo("linux"), inScreen);
    EXPECT_TRUE(linux.backgroundErase);
    EXPECT_TRUE(insideMultiplexer(readTerminfo("tmux-256color"), TerminalSetting{}));
    TerminalSetting inTmux;
    inTmux.tmuxSession = true;
    EXPECT_TRUE(insideMultiplexer(xterm, inTmux));
    EXPECT_FALSE(insideMultiplexer(xterm, TerminalSetting{}));
}

// Each 256-colour entry is the nearest of the cube and the grey ramp to the
// PC colour.
TEST(Colours, The256ColourEntriesAreTheNearestToThePcPalette) {
    auto rgbOf = [](int index) {
        if (index >= 232) {
            int grey = 8 + 10 * (index - 232);
            return std::array<int, 3>{grey, grey, grey};
        }
        const int levels[6] = {0, 95, 135, 175, 215, 255};
        int i = index - 16;
        return std::array<int, 3>{levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
    };
    // The PC text palette, written out: black, blue, green, cyan, red,
    // magenta, brown, light grey, then the bright eight.
    const std::uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(kPcRgbColours[pc], kPalette[pc]) << "PC colour " << pc;
        const std::uint32_t rgb = kPalette[pc];
        const int want[3] = {static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
        int best = 16;
        long bestDistance = -1;
        for (int index = 16; index < 256; ++index) {
            auto got = rgbOf(index);
            long distance = 0;
            for (int k = 0; k < 3; ++k) distance += long(got[k] - want[k]) * (got[k] - want[k]);
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = index;
            }
        }
        EXPECT_EQ(kPc256Colours[pc], best) << "PC colour " << pc;
    }
    const int kNearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(kPc256Colours[pc], kNearest[pc]) << "PC colour " << pc;
}

TEST(Colours, PenChangesInEachMode) {
    const Cell dimGrey{' ', 7, false, 1};
    const Cell white{' ', 15, false, 1};
    const Cell brownBack{' ', 15, false, 6};
    struct Case {
        PenStyle style;
        bool known;
        Cell from, to;
        const char* bytes;
    };
    const Case cases[] = {
        {{ColourMode::sixteen}, true, dimGrey, white, "\x1b[97m"},
        {{ColourMode::eight}, true, dimGrey, white, "\x1b[1m"},
        {{ColourMode::eight}, true, white, dimGrey, "\x1b[22m"},
        {{ColourMode::eight}, false, dimGrey, white, "\x1b[0;1;37;44m"},
        {{ColourMode::palette256}, true, white, brownBack, "\x1b[48;5;130m"},
        {{ColourMode::direct}, true, white, brownBack, "\x1b[48;2;170;85;0m"},
        // Black is a colour, never the default background.
        {{ColourMode::sixteen}, true, white, Cell{' ', 15, false, 0}, "\x1b[40m"},
        {{ColourMode::palette256}, false, white, Cell{' ', 7, false, 0}, "\x1b[0;38;5;248;48;5;16m"},
        {{ColourMode::direct}, true, white, Cell{' ', 15, false, 0}, "\x1b[48;2;0;0;0m"},
        // Monochrome: reverse video for a background other than 0, no colour.
        {{ColourMode::monochrome}, true, Cell{' ', 7, false, 0}, Cell{' ', 0, false, 7}, "\x1b[7m"},
        {{ColourMode::monochrome}, true, Cell{' ', 0, false, 7}, Cell{' ', 7, true, 0}, "\x1b[5;27m"},
        {{ColourMode::monochrome}, false, white, Cell{' ', 7, false, 0}, "\x1b[0m"},
    };
    for (const Case& c : cases) {
        PenChange change(c.known, c.from, c.to, c.style);
        std::string out;
        change.appendTo(out);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(change.length(), static_cast<int>(out.size())) << c.bytes + 1;
    }
}

TEST(GlyphSets, EachLocalesCharacterSetAndTheLineDrawingSet) {
    const TerminalCapabilities xterm = readTerminfo("xterm-256color");
    const TerminalCapabilities none;  // no line-drawing set
    struct Case {
        const char* codeset;
        const TerminalCapabilities* caps;
        std::uint8_t cp437;
        char byte;
        bool lineDrawing;
    };
    const Case cases[] = {
        {"ISO-8859-1", &xterm, 132, '\xe4', false},   // ä
        {"ISO-8859-1", &xterm, 148, '\xf6', false},   // ö
        {"ISO-8859-1", &xterm, 142, '\xc4', false},   // Ä
        {"ISO-8859-15", &xterm, 132, '\xe4', false},
        {"ISO-8859-1", &xterm, 177, 'a', true},       // ▒
        {"ISO-8859-1", &xterm, 205, 'q', true},       // ═ as the single line
        {"ISO-8859-1", &none, 177, '?', false},
        {kAscii, &xterm, 132, '?', false},
        {kAscii, &xterm, 'Z', 'Z', false},
        {kAscii, &xterm, 177, 'a', true},
        {kAscii, &none, 255, ' ', false},             // the no-break space
        {kAscii, &xterm, 27, '?', false},             // ←: xterm's set has no arrows
        {"ISO-8859-1", &xterm, 1, '?', false},        // ☺
    };
    for (const Case& c : cases) {
        GlyphSet set = glyphsForCodeset(c.codeset, *c.caps);
        const OutGlyph& glyph = set.glyphs[c.cp437];
        EXPECT_FALSE(set.utf8);
        EXPECT_EQ(glyph.length, 1) << c.codeset << " " << int(c.cp437);
        EXPECT_EQ(glyph.bytes[0], c.byte) << c.codeset << " " << int(c.cp437);
        EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << c.codeset << " " << int(c.cp437);
    }
    EXPECT_TRUE(glyphsForCodeset("UTF-8", xterm).utf8);
}

// In no 8-bit set, whatever the set holds at 0x80-0x9F (Windows-1252's € and
// quotes), does any glyph hold a control byte.
TEST(GlyphSets, NoGlyphIsAControlInAnySet) {
    const TerminalCapabilities linux = readTerminfo("linux");
    for (const char* codeset : {kAscii, "ISO-8859-1", "ISO-8859-15", "CP1252", "KOI8-R", "CP437"}) {
        GlyphSet set = glyphsForCodeset(codeset, linux);
        for (int byte = 0; byte < 256; ++byte) {
            const OutGlyph& glyph = set.glyphs[byte];
            for (int i = 0; i < glyph.length; ++i) {
                auto b = static_cast<unsigned char>(glyph.bytes[i]);
                EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b >= 0xA0) << codeset << " cp437 " << byte << " -> " << int(b);
            }
        }
    }
}

// The bytes of the shortest move along a row with each set of moves, as
// priced and as written.
TEST(CursorMoves, TheShortestWayAlongARowWithEachSetOfMoves) {
    struct Case {
        int from, to;
        MoveSet moves;
        const char* bytes;
    };
    const MoveSet all{true, true}, relativeOnly{false, true}, none{false, false};
    const Case cases[] = {
        {40, 2, all, "\x1b[2G"},              // CHA, as long as a return and CUF
        {40, 2, relativeOnly, "\r\x1b[C"},     // no CHA: a return and CUF beat CUB
        {40, 12, relativeOnly, "\x1b[28D"},   // CUB beats a return and CUF 11
        {4, 2, relativeOnly, "\b\b"},
        {40, 1, none, "\r"},
        {5, 2, none, "\b\b\b"},             // no CUF for a return to go on with
        {2, 9, relativeOnly, "\x1b[7C"},
    };
    for (const Case& c : cases) {
        const MovePart part = horizontalPart(c.from, c.to, c.moves);
        std::string out;
        appendPart(out, part);
        EXPECT_EQ(out, c.bytes) << c.from << " to " << c.to;
        EXPECT_EQ(part.length, static_cast<int>(out.size())) << c.from << " to " << c.to;
    }
}

TEST(CursorMoves, WithoutColumnAndRowMovesNoneIsUsed) {
    const MoveSet none{false, true};
    for (int from = 1; from <= 80; from += 7) {
        for (int to = 1; to <= 80; to += 5) {
            EXPECT_NE(horizontalPart(from, to, none).kind, 'G');
            if (from <= 25 && to <= 25) {
                EXPECT_NE(verticalPart(from, to, none).kind, 'd');
            }
        }
    }
    EXPECT_GE(verticalPart(9, 3, MoveSet{false, false}).length, kNoMoveLength);
    EXPECT_EQ(verticalPart(3, 5, MoveSet{false, false}).kind, '\n');
}

}  // namespace
}  // namespace zentilo
