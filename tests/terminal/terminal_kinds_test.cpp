// The renderer on each kind of terminal people use, as its terminfo entry, the
// locale and the palette set it up: after random work its bytes, fed into
// libvterm where libvterm emulates the kind and into a model of the kind
// where it does not (no bce, the Linux console's intensity rule, an 8-bit
// terminal's C1 controls), must show what the screen model holds in the
// kind's colours and glyphs, using nothing the kind lacks. Also the pieces the
// profile is made of: the terminfo look-up, the colour choice, the glyph sets.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "terminal/cursor_move.h"
#include "terminal/pen_change.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_renderer.h"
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

// The colour a kind shows for a PC colour, as the model or libvterm hold it.
int expectedColour(int pc, bool background, const TerminalProfile& profile) {
    if (background && pc == 0 && !profile.capabilities.backgroundErase) return -1;  // the default
    switch (profile.colours) {
        case ColourMode::eight:
        case ColourMode::sixteen: return ansi(pc);
        case ColourMode::palette256: return kPc256Colours[pc];
        case ColourMode::direct: return static_cast<int>(testing::kModelRgb | kPcRgbColours[pc]);
    }
    return -99;
}

struct Kind {
    const char* name;
    std::function<TerminalProfile()> profile;
    TerminalModelKind model;
    bool vterm;  // libvterm emulates it too
};

TerminalProfile fromTerminfo(const char* term, PaletteChoice palette, const char* colorterm, const char* codeset) {
    TerminalProfile profile;
    profile.capabilities = readTerminfo(term);
    profile.colours = chooseColours(profile.capabilities, palette, colorterm);
    profile.glyphs = glyphsForCodeset(codeset, profile.capabilities);
    return profile;
}

TerminalModelKind modelOf(bool bce, bool linux, bool utf8, const TerminalCapabilities& caps) {
    return TerminalModelKind{bce, linux, utf8, caps.columnRowMoves, caps.eraseCharacters, caps.repeat};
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
     modelOf(false, true, true, readTerminfo("screen")), false},
    {"Tmux256", [] { return fromTerminfo("tmux-256color", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(false, false, true, readTerminfo("tmux-256color")), false},
    {"LinuxConsole", [] { return fromTerminfo("linux", PaletteChoice::pc, nullptr, "UTF-8"); },
     modelOf(true, true, true, readTerminfo("linux")), false},
    {"XtermInCLocale", [] { return fromTerminfo("xterm-256color", PaletteChoice::pc, nullptr, kAscii); },
     modelOf(true, false, false, readTerminfo("xterm-256color")), false},
    {"ScreenInLatin1", [] { return fromTerminfo("screen", PaletteChoice::pc, nullptr, "ISO-8859-1"); },
     modelOf(false, true, false, readTerminfo("screen")), false},
    {"LinuxInLatin9", [] { return fromTerminfo("linux", PaletteChoice::pc, nullptr, "ISO-8859-15"); },
     modelOf(true, true, false, readTerminfo("linux")), false},
    {"Vt100InCLocale", [] { return fromTerminfo("vt100", PaletteChoice::pc, nullptr, kAscii); },
     modelOf(false, true, false, readTerminfo("vt100")), false},
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

bool isBlankGlyph(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// What a terminal shows at one cell, from either emulator.
struct Shown {
    char32_t ch;
    bool lineDrawing;
    int foreground, background;
    bool blink;
};

// Empty when the shown cells and cursor are the screen model in the kind's
// colours and glyphs; else the first difference.
std::string difference(const std::function<Shown(int, int)>& shownAt, int cursorColumn, int cursorRow,
                       const ScreenModel& model, const TerminalProfile& profile) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& want = model.at(column, row);
            const Shown got = shownAt(column, row);
            const int background = expectedColour(want.background, true, profile);
            const int foreground = expectedColour(want.text, false, profile);
            std::ostringstream where;
            where << "cell " << column << "," << row << " (cp437 " << int(want.ch) << " text " << int(want.text)
                  << " on " << int(want.background) << "): ";
            if (got.background != background) {
                return where.str() + "background " + std::to_string(got.background) + " instead of " +
                       std::to_string(background);
            }
            const bool invisible = isBlankGlyph(want.ch) || want.text == want.background;
            if (invisible) {
                // A glyph in its background's colour: drawn in the foreground
                // form of that PC colour (black text where black is the
                // default background).
                const int hidden = expectedColour(want.background, false, profile);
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
            return Shown{c.ch, c.lineDrawing, terminal.shownForeground(column, row), c.background, c.blink};
        },
        terminal.cursorColumn(), terminal.cursorRow(), model, profile);
}

std::string vtermDifference(const VtermScreen& terminal, const ScreenModel& model, const TerminalProfile& profile) {
    return difference(
        [&](int column, int row) {
            VtermScreen::Shown s = terminal.at(column, row);
            return Shown{s.ch, false, s.foreground, s.background, s.blink};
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
    for (bool matchByLook : {true, false}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 random(seed);
            ScreenModel model;
            TerminalRenderer renderer;
            configureRenderer(renderer, kScreenColumns, kScreenRows, profile);
            renderer.setMatchByLook(matchByLook);
            TerminalModel terminal(kind.model);
            VtermScreen vterm;
            for (int round = 0; round < 30; ++round) {
                randomWork(model, random);
                std::string out;
                renderer.render(model, out);
                terminal.feed(out);
                ASSERT_EQ(modelDifference(terminal, model, profile), "")
                    << "seed " << seed << " round " << round << " by look " << matchByLook << "\n" << ::testing::PrintToString(out);
                if (kind.vterm) {
                    vterm.feed(out);
                    ASSERT_EQ(vtermDifference(vterm, model, profile), "")
                        << "libvterm, seed " << seed << " round " << round << " by look " << matchByLook << "\n"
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
}

INSTANTIATE_TEST_SUITE_P(Kinds, TerminalKinds, ::testing::ValuesIn(kKinds),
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
    TerminalRenderer renderer;
    configureRenderer(renderer, kScreenColumns, kScreenRows, profile);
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
    TerminalRenderer renderer;
    configureRenderer(renderer, kScreenColumns, kScreenRows, profile);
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
        EXPECT_EQ(chooseColours(caps, PaletteChoice::pc, nullptr), ColourMode::sixteen);
    }
}

TEST(Colours, TheModeFollowsTheEntryColortermAndThePalette) {
    struct Case {
        int colours;
        PaletteChoice palette;
        const char* colorterm;
        ColourMode expected;
    };
    const Case cases[] = {
        {256, PaletteChoice::pc, nullptr, ColourMode::palette256},
        {256, PaletteChoice::pc, "truecolor", ColourMode::direct},
        {8, PaletteChoice::pc, "24bit", ColourMode::direct},
        {256, PaletteChoice::pc, "yes", ColourMode::palette256},
        {256, PaletteChoice::terminal, nullptr, ColourMode::sixteen},
        {256, PaletteChoice::terminal, "truecolor", ColourMode::sixteen},
        {16, PaletteChoice::pc, nullptr, ColourMode::sixteen},
        {8, PaletteChoice::pc, nullptr, ColourMode::eight},
        {8, PaletteChoice::terminal, nullptr, ColourMode::eight},
        {-1, PaletteChoice::pc, nullptr, ColourMode::eight},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps;
        caps.colours = c.colours;
        EXPECT_EQ(chooseColours(caps, c.palette, c.colorterm), c.expected)
            << c.colours << " colours, COLORTERM " << (c.colorterm ? c.colorterm : "unset");
    }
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
    for (int pc = 0; pc < 16; ++pc) {
        const std::uint32_t rgb = kPcRgbColours[pc];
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
    EXPECT_EQ(kPc256Colours[6], 130);  // brown
    EXPECT_EQ(kPc256Colours[1], 19);   // blue
    EXPECT_EQ(kPc256Colours[7], 248);  // light grey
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
        {{ColourMode::sixteen, false}, true, dimGrey, white, "\x1b[97m"},
        {{ColourMode::eight, false}, true, dimGrey, white, "\x1b[1m"},
        {{ColourMode::eight, false}, true, white, dimGrey, "\x1b[22m"},
        {{ColourMode::eight, false}, false, dimGrey, white, "\x1b[0;1;37;44m"},
        {{ColourMode::palette256, false}, true, white, brownBack, "\x1b[48;5;130m"},
        {{ColourMode::direct, false}, true, white, brownBack, "\x1b[48;2;170;85;0m"},
        {{ColourMode::sixteen, true}, true, white, Cell{' ', 15, false, 0}, "\x1b[49m"},
        {{ColourMode::palette256, true}, false, white, Cell{' ', 7, false, 0}, "\x1b[0;38;5;248;49m"},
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
