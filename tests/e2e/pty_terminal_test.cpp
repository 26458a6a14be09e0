// The harness itself, driven by /bin/sh: what a program writes must come
// back as cells, colours and modes, and no wait may hang.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/screen_expect.h"
#include "support/scratch_directory.h"

namespace zentilo::e2e {
namespace {

// Runs a shell script in the pty; "$1" is `arg`.
PtyOptions shell(const std::string& script, const std::string& arg = "") {
    PtyOptions options;
    options.argv = {"/bin/sh", "-c", script, "sh", arg};
    return options;
}

TEST(e2ePtyTerminal, DecodesColoursAttributesAndGlyphs) {
    // Printed in one go: positioned writes, 16-colour and 256-colour SGR,
    // default colours, blink, bold, reverse, and UTF-8 glyphs.
    std::string payload =
        "\x1b[2J\x1b[1;1H\x1b[93;40mZE\x1b[0m"
        "\x1b[3;5H\x1b[37;44m\xe2\x96\x92\x1b[5;33;46m\xc3\xa4\x1b[0m"
        "\x1b[1;97;41mB\x1b[0;7;31;42mR\x1b[0m\x1b[38;5;200;48;5;9mX"
        "\x1b[39;49m\xe2\x98\xba\x1b]2;The title\x07\x1b[10;20H";
    PtyTerminal term(shell("printf %s \"$1\"; exec sleep 5", payload));
    ASSERT_TRUE(term.waitFor([&] { return term.cursor() == std::make_pair(20, 10); })) << term.screenDump();

    struct Expected {
        int column, row;
        const char* text;
        int foreground, background;
        bool blink, bold, reverse;
    };
    const Expected cases[] = {
        {1, 1, "Z", 11, 0, false, false, false},
        {2, 1, "E", 11, 0, false, false, false},
        {3, 1, " ", kDefaultForeground, kDefaultBackground, false, false, false},
        {5, 3, "\u2592", 7, 4, false, false, false},
        {6, 3, "\u00e4", 3, 6, true, false, false},
        {7, 3, "B", 15, 1, false, true, false},
        {8, 3, "R", 1, 2, false, false, true},
        {9, 3, "X", 200, 9, false, false, false},
        {10, 3, "\u263a", kDefaultForeground, kDefaultBackground, false, false, false},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE("cell (" + std::to_string(e.column) + "," + std::to_string(e.row) + ")");
        Cell cell = term.cell(e.column, e.row);
        EXPECT_EQ(cell.text, e.text);
        EXPECT_EQ(cell.foreground, e.foreground);
        EXPECT_EQ(cell.background, e.background);
        EXPECT_EQ(cell.blink, e.blink);
        EXPECT_EQ(cell.bold, e.bold);
        EXPECT_EQ(cell.reverse, e.reverse);
    }
    EXPECT_EQ(term.props().title, "The title");
    EXPECT_EQ(term.text(5, 3, 4), "\u2592\u00e4BR");
    EXPECT_EQ(term.pen().foreground, kDefaultForeground);
    EXPECT_EQ(term.pen().background, kDefaultBackground);
    // The reverse-video cell as the user sees it: red on green swapped.
    EXPECT_TRUE(cellsAre(term, 8, 3, "R", Look{pc::green, pc::red}));
    EXPECT_FALSE(cellsAre(term, 8, 3, "R", Look{pc::red, pc::green}));
    EXPECT_GE(term.bytesWritten(), payload.size());
}

TEST(e2ePtyTerminal, ReportsExitStatusOrSignal) {
    struct Case {
        const char* script;
        ExitStatus expected;
    };
    const Case cases[] = {
        {"exit 0", {true, 0, 0}},
        {"exit 255", {true, 255, 0}},
        {"kill -TERM $$", {false, 0, SIGTERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PtyTerminal term(shell(c.script));
        auto status = term.waitExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, c.expected) << status->describe();
        EXPECT_FALSE(term.running());
    }
}

TEST(e2ePtyTerminal, ReadsTheModesTheProgramLeftOnThePty) {
    PtyTerminal term(shell("stty raw -echo"));
    ASSERT_TRUE(term.waitExit().has_value());
    termios before = term.initialTermios();
    termios after = term.currentTermios();
    EXPECT_NE(before.c_lflag & ECHO, 0u);
    EXPECT_NE(before.c_lflag & ICANON, 0u);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_FALSE(sameTermios(before, after));
    EXPECT_NE(termiosDifference(before, after).find("c_lflag"), std::string::npos);
}

TEST(e2ePtyTerminal, StartsWithTheModesAskedFor) {
    PtyOptions options = shell("stty -a");
    termios modes = PtyTerminal(shell("exit 0")).initialTermios();
    modes.c_lflag &= ~ECHO;
    modes.c_cc[VINTR] = 0x18;  // Ctrl-X
    options.initialTermios = modes;
    PtyTerminal term(options);
    ASSERT_TRUE(term.waitExit().has_value());
    EXPECT_TRUE(sameTermios(term.initialTermios(), modes)) << termiosDifference(modes, term.initialTermios());
    EXPECT_NE(term.output().find("-echo "), std::string::npos) << term.output();
    EXPECT_NE(term.output().find("intr = ^X"), std::string::npos) << term.output();
}

TEST(e2ePtyTerminal, RunsInTheWorkDirWithTheEnvironmentAskedFor) {
    testing::ScratchDirectory dir{testing::ScratchDirectory::Enter::no};
    PtyOptions options = shell("printf '%s|%s|%s|%s' \"$(pwd -P)\" \"$TERM\" \"${COLUMNS-none}\" \"$ZEN_EXTRA\"");
    options.workDir = dir.path();
    options.columns = 100;
    options.env = {{"ZEN_EXTRA", "yes"}, {"COLUMNS", std::nullopt}};
    PtyTerminal term(options);
    ASSERT_TRUE(term.waitExit().has_value());
    std::string expected = std::filesystem::canonical(dir.path()).string() + "|xterm-256color|none|yes";
    EXPECT_EQ(term.output(), expected);
    EXPECT_EQ(term.columns(), 100);
}

TEST(e2ePtyTerminal, GetsAllOutputOfAProgramThatWroteWhileNobodyRead) {
    // 300000 bytes fill the pty's buffer long before the program ends: it
    // blocks until waitExit reads, and the last bytes come after its exit.
    PtyTerminal term(shell("head -c 300000 /dev/zero | tr '\\0' 'x'; printf END; exit 7"));
    auto status = term.waitExit(milliseconds{20000});
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 7, 0}));
    EXPECT_EQ(term.bytesWritten(), 300003u);
    EXPECT_EQ(term.output().substr(term.output().size() - 3), "END");
}

TEST(e2ePtyTerminal, ReadsWhatIsLeftAfterTheProgramEnded) {
    PtyTerminal term(shell("printf '%s' \"$1\"; exit 3", std::string(3000, 'y') + "LAST"));
    // Wait for the end without reaping, so nothing was read before it.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(term.pid()), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(term.bytesWritten(), 0u);
    auto status = term.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 3, 0}));
    EXPECT_EQ(term.bytesWritten(), 3004u);
    // 3004 characters: 37 full rows, then 44 on the bottom row after scrolling.
    EXPECT_EQ(term.text(37, 25, 9), "yyyyLAST ");
}

TEST(e2ePtyTerminal, WaitsEndAtTheirTimeout) {
    PtyTerminal term(shell("exec sleep 30"));
    EXPECT_FALSE(term.waitForText(1, 1, "never", milliseconds{100}));
    EXPECT_FALSE(term.waitExit(milliseconds{100}).has_value());
    EXPECT_TRUE(term.running());
}

TEST(e2ePtyTerminal, EndsAProgramStillRunningWhenItGoes) {
    pid_t pid;
    {
        PtyTerminal term(shell("while :; do echo busy; done"));
        pid = term.pid();
        term.pump(milliseconds{50});
    }
    // Reaped and gone: no such process any more.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(e2ePtyTerminal, RefusesAProgramThatCannotStart) {
    PtyOptions options;
    options.argv = {"/nonexistent/program"};
    EXPECT_THROW(PtyTerminal{options}, std::runtime_error);
    options = shell("exit 0");
    options.workDir = "/nonexistent/dir";
    EXPECT_THROW(PtyTerminal{options}, std::runtime_error);
}

// A terminal that honours resize requests takes exactly those: a cursor
// move to row 8 is none, and a request split between two writes is taken
// once whole.
TEST(e2ePtyTerminal, HonoursResizeRequestsAndNothingElse) {
    PtyOptions options = shell("printf '\\033[8;5H\\033[8;30;'; sleep 0.2; printf '90t'; stty size; exec sleep 5");
    options.honourResizeRequests = true;
    PtyTerminal term(options);
    ASSERT_TRUE(term.waitFor([&] { return term.output().find("30 90") != std::string::npos; })) << term.output();
    EXPECT_EQ(term.resizesDone(), (std::vector<std::pair<int, int>>{{90, 30}}));
    EXPECT_EQ(term.columns(), 90);
    EXPECT_EQ(term.rows(), 30);
}

// The program's questions answered as asked: libvterm's answers, a given
// answer for the cursor style, or none.
TEST(e2ePtyTerminal, AnswersTheCursorStyleQuestionAsTold) {
    struct Case {
        const char* name;
        bool answer;
        std::optional<std::string> style;
        const char* expected;  // in what the program reads back and prints
    };
    const Case cases[] = {
        {"libvterm's", true, std::nullopt, "P1$r1 q"},
        {"a given one", true, "\x1bP1$r4 q\x1b\\", "P1$r4 q"},
        {"none", false, std::nullopt, "nothing"},
    };
    for (const Case& c : cases) {
        // Raw, so the answer is read as it comes; a second without one ends the read.
        PtyOptions options = shell("stty raw -echo; printf '\\033P$q q\\033\\\\'; "
                                   "answer=$(timeout --foreground 1 dd bs=1 count=9 2>/dev/null); "
                                   "stty sane; printf '<%s>' \"${answer:-nothing}\"; exec sleep 5");
        options.answerQueries = c.answer;
        options.cursorStyleAnswer = c.style;
        PtyTerminal term(options);
        ASSERT_TRUE(term.waitFor([&] { return term.output().find('>') != std::string::npos; })) << c.name;
        EXPECT_NE(term.output().find(c.expected), std::string::npos) << c.name << ": " << term.output();
    }
}

}  // namespace
}  // namespace zentilo::e2e
