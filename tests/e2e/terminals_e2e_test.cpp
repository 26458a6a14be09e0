// The program in the terminals people use, end to end: under GNU screen with
// its default settings (no bce, the "screen" entry) and with an xterm entry
// inside it, COLORTERM in the environment either way; without colours; in a C
// locale (no UTF-8: the line-drawing set, '?' for what ASCII lacks, never a
// C1 byte, nothing of a hostile help file obeyed) and in an 8-bit one (its
// letters typed); refused on a terminal that cannot place the cursor; an
// 80 x 24 window asked to grow; the cursor's shape set and the player's own
// given back on every way out, and arrow keys whose bytes come apart over a
// slow link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/output_controls.h"
#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

using namespace std::chrono_literals;

// libvterm's cursor shapes.
constexpr int kBlockCursor = 1;
constexpr int kUnderlineCursor = 2;

// The first C1 byte (0x80-0x9F) of the output and where; empty when none.
std::string firstC1(std::string_view out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto byte = static_cast<unsigned char>(out[i]);
        if (byte >= 0x80 && byte < 0xA0) return "byte " + std::to_string(byte) + " at " + std::to_string(i);
    }
    return "";
}

bool stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

class e2eTerminals : public ZentiloE2eTest {
protected:
    PtyOptions withEnv(std::vector<std::pair<std::string, std::optional<std::string>>> env) const {
        PtyOptions options = zentilo();
        options.env = std::move(env);
        return options;
    }
    [[nodiscard]] bool startAtMenuWith(const PtyOptions& options) {
        start(options);
        if (term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) return true;
        ADD_FAILURE() << "no main menu after start-up; the screen:\n" << term->screenDump();
        return false;
    }
    // Every field cell on blue, whatever its glyph.
    ::testing::AssertionResult fieldOnBlue() const {
        for (int row = 4; row <= 21; ++row) {
            for (int column = 2; column <= 56; ++column) {
                int background = term->cell(column, row).background;
                if (background != ansiFromPc(pc::blue)) {
                    return ::testing::AssertionFailure() << "cell (" << column << "," << row << ") on "
                                                         << describeColour(background);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(e2eTerminals, ATerminalThatCannotPlaceTheCursorIsRefused) {
    // A printing terminal of its own, compiled into a database of the test's.
    const std::filesystem::path database = workDir.path() / "terminfo";
    workDir.writeFile("printer.src", "zentilo-printer|a printing terminal, hc, cols#80, cr=\\r, bel=^G,\n");
    const std::string compile = "tic -o '" + database.string() + "' '" + (workDir.path() / "printer.src").string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    for (const char* type : {"dumb", "zentilo-printer"}) {
        start(withEnv({{"TERM", type}, {"TERMINFO", database.string()}}));
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << type;
        EXPECT_EQ(*status, (ExitStatus{true, 1, 0})) << type << ": " << status->describe();
        // One line (the pty turns its line end into CR LF), and nothing else
        // reached the terminal.
        const std::string& out = term->output();
        EXPECT_NE(out.find("cannot place the cursor"), std::string::npos) << type << ": " << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << type << ": " << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << type << ": " << out;
        EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios())) << type;
    }
}

TEST_F(e2eTerminals, AnUnknownOrMissingTermGetsTheXtermCompatibleSet) {
    for (std::optional<std::string> type : {std::optional<std::string>("no-such-terminal"), std::optional<std::string>()}) {
        ASSERT_TRUE(startAtMenuWith(withEnv({{"TERM", type}}))) << type.value_or("unset");
        EXPECT_TRUE(menuShows(1));
        EXPECT_TRUE(fieldOnBlue());
        // The terminal's own 16 colours: the raw index is the ANSI one.
        EXPECT_EQ(term->cell(kMenuColumn, menuItemRow(1)).rawBackground, ansiFromPc(pc::brown));
        term->send(keys::ctrlC);
        ASSERT_TRUE(term->waitExit().has_value());
    }
}

// The PC palette where the terminal has it, the terminal's own colours on
// request.
TEST_F(e2eTerminals, TheColoursFollowThePaletteColortermAndTheEntry) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> colorterm;
        int brown;  // the menu highlight's raw background
        int lightGrey;  // the frame's raw foreground
    };
    const Case cases[] = {
        {"256 colours", {}, std::nullopt, 130, 248},
        {"24-bit", {}, "truecolor", kRgbFlag | 0xAA5500, kRgbFlag | 0xAAAAAA},
        {"24-bit by its other name", {"--palette=pc"}, "24bit", kRgbFlag | 0xAA5500, kRgbFlag | 0xAAAAAA},
        {"the terminal's own", {"--palette=terminal"}, "truecolor", 3, 7},
    };
    for (const Case& c : cases) {
        PtyOptions options = withEnv({{"COLORTERM", c.colorterm}});
        for (const std::string& argument : c.arguments) options.argv.push_back(argument);
        ASSERT_TRUE(startAtMenuWith(options)) << c.name;
        EXPECT_TRUE(menuShows(1)) << c.name;
        EXPECT_EQ(term->cell(kMenuColumn, menuItemRow(1)).rawBackground, c.brown) << c.name;
        EXPECT_EQ(term->cell(1, 3).rawForeground, c.lightGrey) << c.name;
        term->send(keys::ctrlC);
        ASSERT_TRUE(term->waitExit().has_value());
    }
}

TEST_F(e2eTerminals, TheUsageNamesThePaletteOptionAndABadOneIsRefused) {
    PtyOptions help = zentilo();
    help.argv.push_back("--help");
    start(help);
    ASSERT_TRUE(term->waitExit().has_value());
    for (const char* text : {"--palette=pc", "--palette=terminal", "COLORTERM", "TERM"}) {
        EXPECT_NE(term->output().find(text), std::string::npos) << text;
    }
    for (const char* bad : {"--palette=", "--palette=vga", "--palette"}) {
        PtyOptions options = zentilo();
        options.argv.push_back(bad);
        start(options);
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << bad;
        EXPECT_EQ(*status, (ExitStatus{true, 2, 0})) << bad;
        // What is wrong, and where to read more.
        EXPECT_NE(term->output().find("palette"), std::string::npos) << bad;
        EXPECT_NE(term->output().find("zentilo --help"), std::string::npos) << bad;
    }
}

// GNU screen with its default settings, where erases leave its default
// background; with COLORTERM=truecolor from the terminal outside, which
// screen keeps but cannot show; and with an xterm entry inside it (a common
// .screenrc line), whose REP and bce screen does not have.
struct ScreenCase {
    const char* name;
    const char* screenrc;  // besides the start-up message turned off
    std::optional<std::string> colorterm;
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class e2eTerminalsScreen : public e2eTerminals, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The field as the levels it shows, one digit a cell: 1 for a blank or a
    // glyph in blue, 2-5 by the glyph's colour, ? for anything else.
    std::string fieldLevels() const {
        std::string levels;
        for (int row = 4; row <= 21; ++row) {
            for (int column = 2; column <= 56; ++column) {
                const Cell cell = term->cell(column, row);
                char level = '?';
                if (cell.text == " " || cell.foreground == ansiFromPc(pc::blue)) {
                    level = '1';
                } else if (cell.text == "@") {
                    const int colours[] = {pc::darkGrey, pc::lightGrey, pc::white, pc::lightCyan};
                    for (int i = 0; i < 4; ++i) {
                        if (cell.foreground == ansiFromPc(colours[i])) level = static_cast<char>('2' + i);
                    }
                }
                levels.push_back(level);
            }
        }
        return levels;
    }
    // The generator, then three steps, from the menu at its first item.
    void generateAndStep() {
        term->send(std::string(keys::down) + keys::down + keys::down + keys::down + keys::down + keys::down);
        ASSERT_TRUE(waitForMenuAt(7));
        term->send(keys::enter);
        ASSERT_TRUE(waitForMenuAt(7));
        EXPECT_TRUE(fieldOnBlue()) << "after the generator";
        term->send(std::string(keys::up) + keys::up + keys::up + keys::up + keys::up + keys::up);
        ASSERT_TRUE(waitForMenuAt(1));
        for (const char* counter : {"0001", "0002", "0003"}) {
            term->send(keys::enter);
            ASSERT_TRUE(term->waitForText(12, 24, counter)) << term->screenDump();
            ASSERT_TRUE(waitForMenuAt(1));
            EXPECT_TRUE(fieldOnBlue()) << "after step " << counter;
            EXPECT_TRUE(menuShows(1)) << "after step " << counter;
        }
    }

    // The legend: level 1 to 5 in their colours on blue; level 1, blue on
    // blue, may be sent as the blank it looks like.
    ::testing::AssertionResult legendShowsFiveLevels() const {
        const int colours[] = {pc::blue, pc::darkGrey, pc::lightGrey, pc::white, pc::lightCyan};
        for (int level = 1; level <= 5; ++level) {
            const Cell cell = term->cell(level, 24);
            const bool blank = level == 1 && cell.text == " ";
            if ((!blank && (cell.text != "@" || cell.foreground != ansiFromPc(colours[level - 1]))) ||
                cell.background != ansiFromPc(pc::blue)) {
                return ::testing::AssertionFailure() << "level " << level << ": \"" << cell.text << "\" "
                                                     << describeColour(cell.foreground) << " on "
                                                     << describeColour(cell.background);
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(e2eTerminalsScreen, TheFieldIsBlueAndTheLevelsDistinctAtStartAndAfterSteps) {
    if (access("/usr/bin/screen", X_OK) != 0) GTEST_SKIP() << "GNU screen (Debian's screen) is not installed";
    const std::filesystem::path sockets = workDir.path() / "screen-sockets";
    std::filesystem::create_directory(sockets);
    chmod(sockets.c_str(), 0700);
    // The start-up message is turned off, which would wait for a key.
    workDir.writeFile("screenrc", std::string("startup_message off\n") + GetParam().screenrc);
    PtyOptions options = zentilo();
    options.argv = {"/usr/bin/screen", "-c", (workDir.path() / "screenrc").string(), ZENTILO_BINARY};
    options.env = {{"SCREENDIR", sockets.string()}, {"STY", std::nullopt}, {"TMUX", std::nullopt},
                   {"COLORTERM", GetParam().colorterm}};
    ASSERT_TRUE(startAtMenuWith(options));
    EXPECT_TRUE(fieldOnBlue());
    EXPECT_TRUE(menuShows(1));
    EXPECT_TRUE(legendShowsFiveLevels());
    // The frame: black is a colour of its own even where erases leave the
    // default background, which a light theme shows white.
    for (int column = 1; column <= 57; ++column) {
        for (int row : {3, 22}) {
            const Cell cell = term->cell(column, row);
            EXPECT_EQ(cell.text, "\u2592") << column << "," << row;
            EXPECT_EQ(cell.foreground, ansiFromPc(pc::lightGrey)) << column << "," << row;
            EXPECT_EQ(cell.background, ansiFromPc(pc::black)) << column << "," << row;
        }
    }

    // A random field, then steps: each repaints cells all over the field.
    generateAndStep();
    if (HasFatalFailure()) return;
    const std::string inScreen = fieldLevels();
    for (char level : {'2', '3', '4', '5'}) EXPECT_NE(inScreen.find(level), std::string::npos) << "level " << level;
    term->send(keys::ctrlC);
    EXPECT_TRUE(term->waitExit(10s).has_value());
    // Cell for cell the field the program shows without screen.
    ASSERT_TRUE(startAtMenu());
    generateAndStep();
    if (HasFatalFailure()) return;
    const std::string direct = fieldLevels();
    int wrong = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) wrong += direct[i] != inScreen[i];
    EXPECT_EQ(wrong, 0) << "field cells that differ from the program's own picture";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, e2eTerminalsScreen,
    ::testing::Values(ScreenCase{"ScreenEntry", "", std::nullopt},
                      ScreenCase{"ScreenEntryWithTruecolor", "", "truecolor"},
                      ScreenCase{"XtermEntryWithTruecolor", "term xterm-256color\n", "truecolor"}),
    [](const auto& info) { return std::string(info.param.name); });

// tmux with its defaults but the status line (which would leave 24 rows),
// and then with the pane's TERM set to xterm-256color, as many people's
// configurations do: that entry has rep, which tmux does not carry out after
// a glyph of several UTF-8 bytes.
struct TmuxCase {
    const char* name;
    const char* conf;
};
void PrintTo(const TmuxCase& c, std::ostream* out) { *out << c.name; }

class e2eTerminalsTmux : public e2eTerminals, public ::testing::WithParamInterface<TmuxCase> {};

TEST_P(e2eTerminalsTmux, TheFrameIsWholeAndTheFieldBlueAtStartAndAfterSteps) {
    if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
    const std::filesystem::path sockets = workDir.path() / "tmux-sockets";
    std::filesystem::create_directory(sockets);
    chmod(sockets.c_str(), 0700);
    workDir.writeFile("tmux.conf", std::string("set -g status off\n") + GetParam().conf);
    PtyOptions options = zentilo();
    options.argv = {"/usr/bin/tmux", "-f", (workDir.path() / "tmux.conf").string(), "new-session", ZENTILO_BINARY};
    options.env = {{"TMUX_TMPDIR", sockets.string()}, {"TMUX", std::nullopt}, {"STY", std::nullopt}};
    ASSERT_TRUE(startAtMenuWith(options));
    EXPECT_TRUE(fieldOnBlue());
    EXPECT_TRUE(menuShows(1));
    for (int column = 1; column <= 57; ++column) {
        for (int row : {3, 22}) EXPECT_EQ(term->cell(column, row).text, "\u2592") << column << "," << row;
    }
    for (int row = 3; row <= 22; ++row) {
        for (int column : {1, 57}) EXPECT_EQ(term->cell(column, row).text, "\u2592") << column << "," << row;
    }
    for (const char* counter : {"0001", "0002"}) {
        term->send(keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, counter)) << term->screenDump();
        ASSERT_TRUE(waitForMenuAt(1));
        EXPECT_TRUE(fieldOnBlue()) << "after step " << counter;
    }
    term->send(keys::ctrlC);
    EXPECT_TRUE(term->waitExit(10s).has_value());
}

INSTANTIATE_TEST_SUITE_P(Configurations, e2eTerminalsTmux,
                         ::testing::Values(TmuxCase{"OwnTerm", ""},
                                           TmuxCase{"Xterm256Color", "set -g default-terminal xterm-256color\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a C locale: ASCII only, the frame through the line-drawing set, and a
// help file's bytes shown, never obeyed.
class e2eTerminalsCLocale : public e2eTerminals {
protected:
    void SetUp() override {
        std::string file;
        for (const std::string& line : kLines) file += line + "\r\n";
        workDir.writeFile("zentilo.txt", file);
    }
    // The help file: controls of every kind, and bytes of code page 437's
    // upper half (0x9B would be CSI on an 8-bit terminal).
    const std::vector<std::string> kLines = {
        "OSC \x1b]0;PWNED\x07 CSI \x1b[2J\x1b[31;5m\x1b[?1049h\x1b[6n",
        "C1 \x9b" "7m \x9b" "31m \x9d" "0;PWNED\x9c \x90q\x9c",
        "BOX \xb1\xb2\xdb\xc4\xcd\xba\xc9 DOTS \x84\x94\x8e",
        std::string("CTRL \x00\x07\x08\x09\x0e\x0f\x7f end", 17),
    };
    // How ASCII with xterm's line-drawing set shows each byte: ASCII as
    // itself, the shades and lines through the set (libvterm shows them as
    // the Unicode glyphs), the pound sign too, the rest (the block too:
    // xterm's set has none) as '?'.
    static std::string shownInAscii(std::string_view bytes) {
        std::string shown;
        for (char ch : bytes) {
            auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x20 && byte < 0x7f) {
                shown += ch;
            } else if (byte == 0x00) {
                shown += ' ';
            } else if (byte == 0xb1 || byte == 0xb2) {
                shown += "\u2592";
            } else if (byte == 0xc4 || byte == 0xcd) {
                shown += "\u2500";
            } else if (byte == 0xba) {
                shown += "\u2502";
            } else if (byte == 0xc9) {
                shown += "\u250c";
            } else if (byte == 0x9c) {
                shown += "\u00a3";
            } else {
                shown += '?';
            }
        }
        return shown;
    }
};

TEST_F(e2eTerminalsCLocale, TheFirstScreenAHostileHelpPageAndNoByteOutsideAscii) {
    const PtyOptions options = withEnv({{"LC_ALL", "C"}, {"LANG", "C"}});
    ASSERT_TRUE(startAtMenuWith(options));
    EXPECT_TRUE(cellsAre(*term, 1, 1, "ZENTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(cellsAre(*term, 9, 1, "-el?m?simulaattori ", Look{pc::white, pc::black}));
    EXPECT_TRUE(outlineIs(*term, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(areaIs(*term, 2, 4, 56, 21, "@", Look{pc::blue, pc::blue}));
    EXPECT_TRUE(menuShows(1));

    const std::vector<std::string> propsBefore = term->props().log;
    term->send(std::string(keys::up) + keys::up + keys::enter);  // item 10, the help
    ASSERT_TRUE(term->waitForText(1, 25, "Paina n?pp?int?...") && term->settle()) << term->screenDump();
    ASSERT_TRUE(term->settle(300ms));
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        int row = 2 + static_cast<int>(i);
        EXPECT_TRUE(cellsAre(*term, 1, row, shownInAscii(kLines[i]), Look{pc::yellow, pc::black})) << "line " << i + 1;
    }
    EXPECT_EQ(term->props().log, propsBefore) << "a terminal property changed";
    EXPECT_EQ(term->props().title, "");

    term->send(keys::escape);
    ASSERT_TRUE(waitForMenuAt(10)) << term->screenDump();
    EXPECT_TRUE(outlineIs(*term, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    term->send(keys::escape);
    ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
    term->send(keys::escape);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << status->describe();
    EXPECT_EQ(firstC1(term->output()), "");
    EXPECT_EQ(foreignControl(term->output(), OutputCharset::ascii), "");
}

// The cursor: the PC's blinking underline while the program runs, and on
// each way out exactly the cursor the terminal said it had when asked at
// start (here a steady underline, style 4); where it does not answer, no
// shape sequence at all, so the player's own shape stays.
struct WayOut {
    const char* name;
    std::function<void(PtyTerminal&)> leave;
    int status;  // exit status, or -signal
};
void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

constexpr const char* kSteadyUnderlineAnswer = "\x1bP1$r4 q\x1b\\";

class e2eTerminalsCursor : public e2eTerminals, public ::testing::WithParamInterface<WayOut> {
protected:
    void leaveAndCheckStatus() {
        GetParam().leave(*term);
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value());
        if (GetParam().status >= 0) {
            EXPECT_EQ(*status, (ExitStatus{true, GetParam().status, 0})) << status->describe();
        } else {
            EXPECT_EQ(*status, (ExitStatus{false, 0, -GetParam().status})) << status->describe();
        }
    }
    // What the program last set the cursor's shape to.
    std::string lastShapeSent() const {
        const std::string& out = term->output();
        const std::size_t at = out.rfind(" q");
        const std::size_t start = at == std::string::npos ? std::string::npos : out.rfind("\x1b[", at);
        return start == std::string::npos ? "" : out.substr(start, at + 2 - start);
    }
};

TEST_P(e2eTerminalsCursor, IsAnUnderlineWhileRunningAndThePlayersOwnAfter) {
    PtyOptions options = zentilo();
    options.cursorStyleAnswer = kSteadyUnderlineAnswer;
    ASSERT_TRUE(startAtMenuWith(options));
    EXPECT_EQ(term->props().cursorShape, kUnderlineCursor) << ::testing::PrintToString(term->props().log);
    EXPECT_TRUE(term->props().cursorBlink);
    leaveAndCheckStatus();
    EXPECT_EQ(lastShapeSent(), "\x1b[4 q");
    EXPECT_EQ(term->props().cursorShape, kUnderlineCursor) << ::testing::PrintToString(term->props().log);
    EXPECT_FALSE(term->props().cursorBlink);
}

TEST_P(e2eTerminalsCursor, IsNeverSetWhereTheTerminalDoesNotSay) {
    PtyOptions options = zentilo();
    options.answerQueries = false;
    ASSERT_TRUE(startAtMenuWith(options));
    leaveAndCheckStatus();
    EXPECT_EQ(lastShapeSent(), "") << ::testing::PrintToString(term->output());
    EXPECT_EQ(term->props().cursorShape, kBlockCursor) << ::testing::PrintToString(term->props().log);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, e2eTerminalsCursor,
    ::testing::Values(
        WayOut{"Quit",
               [](PtyTerminal& t) {
                   t.send(keys::escape);
                   ASSERT_TRUE(t.waitForText(60, 3, "LOPETETAANKO ???"));
                   t.send(keys::escape);
               },
               0},
        WayOut{"RuntimeError",  // loading without save files stops with 002
               [](PtyTerminal& t) { t.send(std::string(keys::up) + keys::up + keys::up + keys::enter); }, 2},
        WayOut{"CtrlC", [](PtyTerminal& t) { t.send(keys::ctrlC); }, 255},
        WayOut{"Term", [](PtyTerminal& t) { kill(t.pid(), SIGTERM); }, 128 + SIGTERM},
        WayOut{"Hup", [](PtyTerminal& t) { kill(t.pid(), SIGHUP); }, 128 + SIGHUP},
        WayOut{"QuitSignal", [](PtyTerminal& t) { kill(t.pid(), SIGQUIT); }, 128 + SIGQUIT},
        WayOut{"Usr1", [](PtyTerminal& t) { kill(t.pid(), SIGUSR1); }, 128 + SIGUSR1},
        WayOut{"Crash", [](PtyTerminal& t) { kill(t.pid(), SIGSEGV); }, -SIGSEGV}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(e2eTerminals, CtrlZGivesTheTerminalItsCursorAndContinueTakesTheUnderlineAgain) {
    PtyOptions options = zentilo();
    options.cursorStyleAnswer = "\x1bP1$r2 q\x1b\\";  // a steady block
    ASSERT_TRUE(startAtMenuWith(options));
    ASSERT_EQ(term->props().cursorShape, kUnderlineCursor);
    term->send("\x1a");
    ASSERT_TRUE(term->waitFor([&] { return stopped(term->pid()); }));
    term->settle();
    EXPECT_EQ(term->props().cursorShape, kBlockCursor);
    EXPECT_FALSE(term->props().cursorBlink);
    kill(term->pid(), SIGCONT);
    ASSERT_TRUE(term->waitFor([&] { return term->props().cursorShape == kUnderlineCursor; }))
        << ::testing::PrintToString(term->props().log);
    EXPECT_TRUE(term->props().cursorBlink);
    ASSERT_TRUE(waitForMenuAt(1));
    term->send(keys::ctrlC);
    ASSERT_TRUE(term->waitExit().has_value());
    EXPECT_EQ(term->props().cursorShape, kBlockCursor);
}

// A terminal that does not answer the question for the cursor style holds
// the start-up back by no more than the short wait.
TEST_F(e2eTerminals, ASilentTerminalDelaysTheStartByNoMoreThan100Ms) {
    using Clock = std::chrono::steady_clock;
    PtyOptions options = zentilo();
    options.answerQueries = false;
    start(options);
    ASSERT_TRUE(term->waitFor([&] { return term->output().find("\x1bP$q q") != std::string::npos; }));
    const auto asked = Clock::now();
    ASSERT_TRUE(term->waitFor([&] { return term->text(1, 1, 8) == "ZENTILO "; }));
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    EXPECT_LE(delay.count(), 100) << "from the question to the first screen";
    term->send(keys::ctrlC);
    ASSERT_TRUE(term->waitExit().has_value());
}

// Without colours (xterm -cm with TERM=xterm-mono, a vt100): the five levels
// are five glyphs, and each screen's highlight is in reverse video.
// The first SGR of the output that sets a colour (30-49, 90-107); empty when
// none does.
std::string firstColourSent(const std::string& out) {
    for (std::size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
        if (end >= out.size() || out[end] != 'm') continue;
        std::istringstream parameters(out.substr(at + 2, end - at - 2));
        for (std::string parameter; std::getline(parameters, parameter, ';');) {
            const int value = parameter.empty() ? 0 : std::stoi(parameter);
            if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) return out.substr(at, end - at + 1);
        }
    }
    return "";
}

class e2eTerminalsMonochrome : public e2eTerminals, public ::testing::WithParamInterface<const char*> {
protected:
    bool reversedAt(int column, int row) const { return term->cell(column, row).reverse; }
    // The menu waits for a key with the one item's text in reverse video
    // (its first letter stands after a blank, which is never reversed).
    [[nodiscard]] bool waitForReversedItem(int item) {
        auto ready = [&] {
            if (!waitingAtMenu()) return false;
            for (int other = 1; other <= 11; ++other) {
                if (reversedAt(kMenuColumn + 1, menuItemRow(other)) != (other == item)) return false;
            }
            return true;
        };
        return term->waitFor(ready) && term->settle() && ready();
    }
    // Where the text stands on the screen; (0, 0) when nowhere.
    std::pair<int, int> find(const std::string& text) const {
        for (int row = 1; row <= term->rows(); ++row) {
            const std::size_t at = term->rowText(row).find(text);
            if (at != std::string::npos) return {static_cast<int>(at) + 1, row};
        }
        return {0, 0};
    }
};

TEST_P(e2eTerminalsMonochrome, TheLevelsDifferAndTheHighlightsShowInEveryScreen) {
    ASSERT_TRUE(startAtMenuWith(withEnv({{"TERM", GetParam()}, {"COLORTERM", "truecolor"}})));
    EXPECT_EQ(term->text(1, 24, 5), " .:o@") << "the legend";
    EXPECT_EQ(term->text(1, 25, 5), "12345") << "the legend's digits";
    ASSERT_TRUE(waitForReversedItem(1)) << term->screenDump();
    // The generator: a field of all five glyphs.
    term->send(std::string(keys::up) + keys::up + keys::up + keys::up + keys::up);
    ASSERT_TRUE(waitForReversedItem(7)) << "the highlight moved";
    term->send(keys::enter);
    ASSERT_TRUE(waitForReversedItem(7));
    std::string glyphs;
    for (int row = 4; row <= 21; ++row) {
        for (int column = 2; column <= 56; ++column) {
            const std::string glyph = term->cell(column, row).text;
            if (glyphs.find(glyph) == std::string::npos) glyphs += glyph;
        }
    }
    std::sort(glyphs.begin(), glyphs.end());
    EXPECT_EQ(glyphs, " .:@o") << "the field's glyphs";
    // The limits screen (item 3): the chosen entry, POIS at first, reversed;
    // a move takes the highlight along.
    term->send(std::string(keys::up) + keys::up + keys::up + keys::up + keys::enter);
    ASSERT_TRUE(term->waitFor([&] { return find("POIS").first != 0; }) && term->settle()) << term->screenDump();
    const auto [poisColumn, poisRow] = find("POIS");
    EXPECT_TRUE(reversedAt(poisColumn, poisRow)) << "POIS, chosen";
    term->send(keys::up);
    ASSERT_TRUE(term->waitFor([&] { return !reversedAt(poisColumn, poisRow); })) << "POIS, no longer chosen";
    term->send(keys::escape);
    ASSERT_TRUE(waitForReversedItem(3));
    // The quit prompt.
    term->send(keys::escape);
    ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???") && term->settle()) << term->screenDump();
    EXPECT_TRUE(reversedAt(60, 3));
    term->send(keys::ctrlC);
    ASSERT_TRUE(term->waitExit().has_value());
    EXPECT_EQ(firstColourSent(term->output()), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, e2eTerminalsMonochrome, ::testing::Values("xterm-mono", "vt100"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// In an 8-bit locale the letters come as one byte each: E4 is "ä", which
// cancels the quit prompt and stops the loop as any key does.
class e2eTerminalsLatin1 : public e2eTerminals {
protected:
    void SetUp() override {
        locales = workDir.path() / "locales";
        std::filesystem::create_directory(locales);
        const std::string make = "localedef -i fi_FI -f ISO-8859-1 '" + (locales / "fi_FI.ISO-8859-1").string() +
                                 "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make fi_FI.ISO-8859-1";
    }
    PtyOptions latin1() const {
        return withEnv({{"LOCPATH", locales.string()}, {"LC_ALL", "fi_FI.ISO-8859-1"}, {"LANG", std::nullopt}});
    }
    std::filesystem::path locales;
};

TEST_F(e2eTerminalsLatin1, ADottedLetterCancelsTheQuitPromptAndStopsTheLoop) {
    ASSERT_TRUE(startAtMenuWith(latin1()));
    EXPECT_EQ(term->output().find("\xc3"), std::string::npos) << "UTF-8 sent in an 8-bit locale";
    term->send(keys::escape);
    ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
    term->send("\xe4");
    ASSERT_TRUE(waitForMenuAt(1)) << "the prompt stays\n" << term->screenDump();
    term->send(std::string(keys::down) + keys::enter);
    ASSERT_TRUE(term->waitFor([&] { return term->text(12, 24, 4) != "0000"; })) << term->screenDump();
    term->send("\xe4");
    ASSERT_TRUE(waitForMenuAt(2)) << "the loop goes on\n" << term->screenDump();
    term->send(keys::ctrlC);
    ASSERT_TRUE(term->waitExit().has_value());
}

// A window of 80 x 24 is asked once to grow by a row: one that does starts
// and is given its own size back at the end; one that does not is refused as
// any small window, after the short wait; inside tmux nothing is asked.
TEST_F(e2eTerminals, An80x24WindowThatGrowsStartsAndGetsItsSizeBack) {
    PtyOptions options = zentilo(80, 24);
    options.honourResizeRequests = true;
    ASSERT_TRUE(startAtMenuWith(options));
    EXPECT_EQ(term->rows(), 25);
    EXPECT_TRUE(menuShows(1));
    quit();
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << status->describe();
    EXPECT_EQ(term->resizesDone(), (std::vector<std::pair<int, int>>{{80, 25}, {80, 24}}));
}

TEST_F(e2eTerminals, An80x24WindowThatDoesNotGrowIsRefusedAfterTheShortWait) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        bool inTmux;
    };
    for (const Case c : {Case{"a window that ignores the request", false}, Case{"inside tmux", true}}) {
        PtyOptions options = zentilo(80, 24);
        options.honourResizeRequests = c.inTmux;  // tmux would not, but the program must not even ask
        if (c.inTmux) options.env = {{"TMUX", "/tmp/tmux-0/default,1,0"}};
        start(options);
        // From the request (or, where none is sent, the start) to the end.
        term->waitFor([&] { return term->output().find("\x1b[8;") != std::string::npos || !term->running(); }, 2s);
        const auto asked = Clock::now();
        auto status = term->waitExit();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        ASSERT_TRUE(status.has_value()) << c.name;
        EXPECT_EQ(*status, (ExitStatus{true, 1, 0})) << c.name << ": " << status->describe();
        EXPECT_NE(term->output().find("needs a terminal of at least 80 x 25, this one is 80 x 24"), std::string::npos)
            << c.name << ": " << term->output();
        EXPECT_TRUE(term->resizesDone().empty()) << c.name;
        EXPECT_EQ(term->output().find("\x1b[8;25;80t") != std::string::npos, !c.inTmux) << c.name;
        // Where the window was asked and did not grow, what to change in xterm.
        EXPECT_EQ(term->output().find("XTerm*allowWindowOps: true") != std::string::npos, !c.inTmux)
            << c.name << ": " << term->output();
        // The wait is 300 ms; the rest is the program's end.
        EXPECT_LT(took.count(), 500) << c.name;
    }
}

// An arrow whose bytes come apart (a slow link, a loaded machine) is still an
// arrow; a lone ESC is still Esc.
// The bytes of an arrow key sent one by one, the given time apart; the
// longest gap there really was, which a loaded machine can stretch.
std::chrono::steady_clock::duration sendSplit(PtyTerminal& term, std::string_view key,
                                              std::chrono::milliseconds gap) {
    std::chrono::steady_clock::duration longest{};
    auto last = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(gap);
            auto now = std::chrono::steady_clock::now();
            longest = std::max(longest, now - last);
        }
        term.send(key.substr(i, 1));
        last = std::chrono::steady_clock::now();
    }
    return longest;
}

TEST_F(e2eTerminals, AnArrowSplitOverTheLinkIsStillAnArrow) {
    ASSERT_TRUE(startAtMenu());
    int item = 1;
    for (auto gap : {40ms, 90ms}) {
        for (const char* arrow : {"\x1b[B", "\x1bOB"}) {
            // A gap the machine stretched past the program's wait proves
            // nothing: the Esc it then sees opens the quit prompt, the next
            // byte cancels it, and the arrow is sent again.
            bool moved = false;
            for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
                const auto longest = sendSplit(*term, arrow, gap);
                const bool fair = longest < 97ms;
                moved = waitForMenuAt(item + 1);
                if (!moved) {
                    ASSERT_FALSE(fair) << gap.count() << " ms apart: " << ::testing::PrintToString(arrow) << "\n"
                                       << term->screenDump();
                    ASSERT_TRUE(waitForMenuAt(item)) << term->screenDump();
                }
            }
            ASSERT_TRUE(moved) << "every try was stretched past the wait";
            ++item;
            EXPECT_EQ(term->text(60, 3, 16), kMenuItems[0]) << "no quit prompt";
        }
    }
    term->send(keys::escape);
    EXPECT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
}

}  // namespace
}  // namespace zentilo::e2e
