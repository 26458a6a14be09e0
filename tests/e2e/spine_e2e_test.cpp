// The program's spine in a real terminal: the fixed screen and the menu after
// start-up, the arrows as a terminal sends them, Ctrl-C, and the refusals
// before anything on the terminal is changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

using e2eSpine = ZentiloE2eTest;

const Look kBlankOnBlack{std::nullopt, pc::black};

TEST_F(e2eSpine, StartUpPaintsTheTitleScreenAndTheMenu) {
    ASSERT_TRUE(startAtMenu());
    const PtyTerminal& t = *term;

    // Title line.
    EXPECT_TRUE(cellsAre(t, 1, 1, "ZENTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(cellsAre(t, 9, 1, "-elämäsimulaattori ", Look{pc::white, pc::black}));
    std::string credit = t.text(28, 1, 25);
    EXPECT_NE(credit.find_first_not_of(' '), std::string::npos) << "no credit line";
    EXPECT_TRUE(cellsAre(t, 28, 1, credit, Look{pc::cyan, pc::black})) << "credit line";

    // Frame, field area and legend.
    EXPECT_TRUE(outlineIs(t, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(areaIs(t, 2, 4, 56, 21, " ", Look{pc::blue, pc::blue}));
    const int levelColours[] = {pc::blue, pc::darkGrey, pc::lightGrey, pc::white, pc::lightCyan};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_TRUE(cellsAre(t, level, 24, "@", Look{levelColours[level - 1], pc::blue})) << "level " << level;
    }
    EXPECT_TRUE(cellsAre(t, 1, 25, "12345", Look{pc::white, pc::black}));

    // Counter, status line, menu, cursor.
    EXPECT_TRUE(cellsAre(t, 12, 24, "0000", Look{pc::white, pc::black}));
    EXPECT_TRUE(cellsAre(t, 25, 24, "Valikko" + std::string(27, ' '), Look{pc::yellow, pc::black}));
    EXPECT_TRUE(menuShows(1));
    EXPECT_EQ(t.cursor(), std::make_pair(1, 1));

    // Everything else is blank on black.
    struct Area {
        int left, top, right, bottom;
    };
    const Area blanks[] = {
        {53, 1, 59, 1},  {1, 2, 59, 2},   {58, 3, 59, 22},  {1, 23, 59, 23},   {6, 24, 11, 24},
        {16, 24, 24, 24}, {6, 25, 59, 25}, {76, 1, 80, 25}, {60, 1, 75, 2},
    };
    for (const Area& a : blanks) EXPECT_TRUE(areaIs(t, a.left, a.top, a.right, a.bottom, " ", kBlankOnBlack));
    for (int row = 4; row <= 24; row += 2) EXPECT_TRUE(areaIs(t, 60, row, 75, row, " ", kBlankOnBlack));
    EXPECT_TRUE(areaIs(t, 60, 25, 75, 25, " ", kBlankOnBlack));
    EXPECT_FALSE(t.props().altScreen);
}

struct ArrowCase {
    const char* name;
    std::string keys;
    int item;  // highlighted afterwards, starting from item 1
};
void PrintTo(const ArrowCase& c, std::ostream* out) { *out << c.name; }

class e2eSpineArrows : public ZentiloE2eTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(e2eSpineArrows, MoveTheHighlight) {
    ASSERT_TRUE(startAtMenu());
    term->send(GetParam().keys);
    EXPECT_TRUE(waitForMenuAt(GetParam().item)) << "highlighted: " << highlightedItem();
    EXPECT_TRUE(menuShows(GetParam().item));
    EXPECT_TRUE(cellsAre(*term, 25, 24, "Valikko", Look{pc::yellow, pc::black}));
    // An arrow moves the highlight and nothing else.
    EXPECT_TRUE(cellsAre(*term, 12, 24, "0000", Look{pc::white, pc::black}));
    EXPECT_TRUE(areaIs(*term, 2, 4, 56, 21, " ", Look{pc::blue, pc::blue}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, e2eSpineArrows,
    ::testing::Values(ArrowCase{"CsiDown", "\x1b[B", 2}, ArrowCase{"Ss3Down", "\x1bOB", 2},
                      ArrowCase{"CsiUpWrapsToTheLast", "\x1b[A", 11}, ArrowCase{"Ss3UpWrapsToTheLast", "\x1bOA", 11},
                      ArrowCase{"TwoDownsInOneRead", "\x1b[B\x1bOB", 3},
                      ArrowCase{"UpThenDownsPastTheLast", "\x1b[A\x1b[B\x1b[B", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(e2eSpine, CtrlCEndsWith255AndRestoresTheTerminal) {
    ASSERT_TRUE(startAtMenu());
    termios running = term->currentTermios();
    EXPECT_EQ(running.c_lflag & (ECHO | ICANON), 0u) << "no raw mode while running";
    EXPECT_NE(running.c_lflag & ISIG, 0u) << "Ctrl-C must still raise SIGINT";

    term->send(keys::ctrlC);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running after Ctrl-C";
    EXPECT_EQ(*status, (ExitStatus{true, 255, 0})) << status->describe();

    // "^C" at the parked cursor, then a line end; the screen stays.
    EXPECT_EQ(term->text(1, 1, 2), "^C");
    EXPECT_EQ(term->cursor(), std::make_pair(1, 2));
    EXPECT_TRUE(cellsAre(*term, 3, 1, "NTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(outlineIs(*term, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(menuShows(1));

    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
    EXPECT_TRUE(term->props().cursorVisible);
    EXPECT_FALSE(term->props().altScreen);
    EXPECT_EQ(term->pen().foreground, kDefaultForeground);
    EXPECT_EQ(term->pen().background, kDefaultBackground);
    EXPECT_FALSE(term->pen().blink);
}

// A refusal is one line of text ending in a line end, with no control
// sequence before it but, for a window too small, the one request that it
// grow, which this pty does not honour: the terminal is left as it was.
void expectRefusal(const PtyTerminal& t, const ExitStatus& status) {
    EXPECT_EQ(status, (ExitStatus{true, 1, 0})) << status.describe();
    std::string out = t.output();
    if (out.rfind("\x1b[8;", 0) == 0 && out.find('t') != std::string::npos) out.erase(0, out.find('t') + 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_TRUE(out.size() > 2 && out.back() == '\n') << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "control sequence in: " << out;
    EXPECT_TRUE(sameTermios(t.initialTermios(), t.currentTermios()))
        << termiosDifference(t.initialTermios(), t.currentTermios());
}

struct SizeCase {
    int columns, rows;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.columns << " x " << c.rows; }

class e2eSpineSmallTerminal : public ZentiloE2eTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(e2eSpineSmallTerminal, IsRefusedWithItsSize) {
    auto [columns, rows] = GetParam();
    start(zentilo(columns, rows));
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running at " << columns << " x " << rows;
    expectRefusal(*term, *status);
    // The message says what is needed and what was found.
    for (int number : {80, 25, columns, rows}) {
        EXPECT_NE(term->output().find(std::to_string(number)), std::string::npos)
            << number << " not in: " << term->output();
    }
    // Too few rows (an 80 x 24 window, a tmux pane under its status line):
    // the same line tells how to get the 25th.
    const bool tellsHow = term->output().find("taller") != std::string::npos &&
                          term->output().find("tmux") != std::string::npos;
    EXPECT_EQ(tellsHow, rows < 25) << term->output();
}

INSTANTIATE_TEST_SUITE_P(Sizes, e2eSpineSmallTerminal,
                         ::testing::Values(SizeCase{70, 20}, SizeCase{79, 25}, SizeCase{80, 24}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

TEST_F(e2eSpine, LargerTerminalShowsTheScreenAtItsTopLeft) {
    start(zentilo(100, 30));
    ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
    EXPECT_TRUE(cellsAre(*term, 1, 1, "ZENTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(outlineIs(*term, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(menuShows(1));
    EXPECT_TRUE(cellsAre(*term, 1, 25, "12345", Look{pc::white, pc::black}));
    EXPECT_EQ(term->text(81, 1, 20), std::string(20, ' '));
    for (int row = 26; row <= 30; ++row) EXPECT_EQ(term->rowText(row), std::string(100, ' ')) << "row " << row;
}

struct RedirectCase {
    const char* name;
    const char* redirect;  // applied by the shell to the program alone
};
void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.redirect; }

class e2eSpineNotATerminal : public ZentiloE2eTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(e2eSpineNotATerminal, IsRefused) {
    PtyOptions options = zentilo();
    options.argv = {"/bin/sh", "-c", std::string("exec \"$0\" ") + GetParam().redirect, ZENTILO_BINARY};
    start(options);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    expectRefusal(*term, *status);
    if (workDir.exists("out.txt")) {
        EXPECT_EQ(workDir.readFile("out.txt"), "") << "written to standard output";
    }
}

INSTANTIATE_TEST_SUITE_P(Redirects, e2eSpineNotATerminal,
                         ::testing::Values(RedirectCase{"StdinFromDevNull", "</dev/null"},
                                           RedirectCase{"StdoutToAFile", ">out.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e
