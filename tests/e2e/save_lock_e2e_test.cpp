// One program at a time in a save directory: while another holds the
// directory's lock (here the test, as a second player's save would), Lataa
// and the save wait for it and go on once it is let go; Ctrl-C or an end
// signal still end a program that waits; and two players quitting at the
// same moment leave one whole set.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "e2e/as_nobody.h"
#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

using std::chrono::milliseconds;

class e2eSaveLock : public ZentiloE2eTest {
protected:
    void SetUp() override {
        workDir.writeFile("zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10));
        workDir.writeFile("zensave.fld", std::string(990, '\x03'));
        workDir.writeFile("zensave.gnr", std::string("\x29\x00", 2));
        // Not handed on to the program, which would then hold the lock too.
        lock_ = open(workDir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
    }
    void TearDown() override {
        letGo();
        ZentiloE2eTest::TearDown();
    }
    void letGo() {
        if (lock_ >= 0) close(lock_);
        lock_ = -1;
    }
    void load() {
        term->send(std::string(keys::up) + keys::up + keys::up);
        ASSERT_TRUE(waitForMenuAt(9));
        term->send(keys::enter);
    }
    // Nothing was loaded a while after Lataa: it waits for the lock, and
    // says so at once.
    void expectWaitingToLoad() {
        ASSERT_TRUE(term->waitForText(25, 24, "Lataus odottaa toista Zentiloa", milliseconds{1000}))
            << term->screenDump();
        std::this_thread::sleep_for(milliseconds{400});
        EXPECT_EQ(term->text(12, 24, 4), "0000") << "loaded while another held the lock";
        EXPECT_FALSE(term->waitExit(milliseconds{0}).has_value());
    }

    int lock_ = -1;
};

TEST_F(e2eSaveLock, LataaWaitsForTheLockAndThenLoads) {
    ASSERT_TRUE(startAtMenu());
    load();
    expectWaitingToLoad();
    letGo();
    EXPECT_TRUE(term->waitForText(12, 24, "0041")) << term->screenDump();
    EXPECT_TRUE(waitForMenuAt(9));
}

// The wait has an end: given up after ten seconds, or at once with Esc, it
// ends as a failed file operation of its own, and the game in play is kept.
struct GiveUpCase {
    const char* name;
    bool saving;
    bool escape;
    const char* line;
};
void PrintTo(const GiveUpCase& c, std::ostream* out) { *out << c.name; }

class e2eSaveLockGivesUp : public e2eSaveLock, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(e2eSaveLockGivesUp, AsAFailedFileOperationKeepingTheGame) {
    const GiveUpCase& c = GetParam();
    ASSERT_TRUE(startAtMenu());
    const auto began = std::chrono::steady_clock::now();
    if (c.saving) {
        ASSERT_NO_FATAL_FAILURE(stepAndQuit());
        EXPECT_TRUE(term->waitForText(25, 24, "Tallennus odottaa toista Zentiloa", milliseconds{1000}))
            << term->screenDump();
    } else {
        term->send(keys::enter);  // a step: the game is changed
        ASSERT_TRUE(term->waitForText(12, 24, "0001"));
        ASSERT_TRUE(waitForMenuAt(1));
        load();
        ASSERT_TRUE(term->waitForText(25, 24, "Lataus odottaa toista Zentiloa", milliseconds{1000}))
            << term->screenDump();
    }
    if (c.escape) term->send(keys::escape);
    auto status = term->waitExit(milliseconds{12000});
    const auto took = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(status.has_value()) << "still waiting";
    EXPECT_EQ(*status, (ExitStatus{true, 5, 0})) << status->describe();
    EXPECT_LT(took, milliseconds(c.escape ? 5000 : 11500));
    if (!c.escape) {
        EXPECT_GT(took, milliseconds(9500));
    }
    std::string screen;
    for (int row = 1; row <= term->rows(); ++row) screen += term->rowText(row);
    EXPECT_NE(screen.find(c.line), std::string::npos) << term->screenDump();
    EXPECT_NE(screen.find("zentilo: the game in play was kept in "), std::string::npos) << term->screenDump();
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()));
    EXPECT_TRUE(term->props().cursorVisible);
    EXPECT_EQ(workDir.readFile("zensave.gnr"), std::string("\x29\x00", 2)) << "the set there untouched";
    EXPECT_TRUE(std::filesystem::exists(stateDir.path() / "zentilo/rescue"));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, e2eSaveLockGivesUp,
    ::testing::Values(GiveUpCase{"TheSaveAfterTenSeconds", true, false, "Runtime error 005 at 0005:002D."},
                      GiveUpCase{"LataaAfterTenSeconds", false, false, "Runtime error 005 at 0005:0015."},
                      GiveUpCase{"TheSaveOnEsc", true, true, "Runtime error 005 at 0005:002D."},
                      GiveUpCase{"LataaOnEsc", false, true, "Runtime error 005 at 0005:0015."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(e2eSaveLock, TheSaveWaitsForTheLockAndThenSaves) {
    ASSERT_TRUE(startAtMenu());
    ASSERT_NO_FATAL_FAILURE(stepAndQuit());
    std::this_thread::sleep_for(milliseconds{400});
    EXPECT_FALSE(term->waitExit(milliseconds{0}).has_value()) << "saved while another held the lock";
    EXPECT_EQ(workDir.readFile("zensave.gnr"), std::string("\x29\x00", 2));
    letGo();
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 0, 0}));
    EXPECT_EQ(workDir.readFile("zensave.gnr"), std::string("\x01\x00", 2));
    EXPECT_EQ(workDir.names().size(), 3u);
}

// Any user who may read the directory can hold its lock (`flock -s dir
// sleep`): the player's save says so at once, gives up within ten seconds as
// a failed file operation, keeps the game and gives the terminal back.
using e2eSaveLockOtherUser = ZentiloE2eTest;

TEST_F(e2eSaveLockOtherUser, AnotherUsersLockIsSaidAndGivenUpKeepingTheGame) {
    std::string reason;
    const std::string setpriv = nobodySetpriv(reason);
    if (setpriv.empty()) GTEST_SKIP() << reason;
    std::filesystem::permissions(workDir.path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    pid_t holder = fork();
    if (holder == 0) {
        // A group of its own, so that flock's sleep goes with it.
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) dup2(null, fd);
        std::vector<std::string> argv = nobodyArgv(setpriv);
        argv.back() = "/usr/bin/flock";
        for (const char* word : {"-s", "", "sleep", "30"}) argv.push_back(word);
        argv[argv.size() - 3] = workDir.path().string();
        std::vector<char*> words;
        for (std::string& word : argv) words.push_back(word.data());
        words.push_back(nullptr);
        execv(words[0], words.data());
        _exit(127);
    }
    ASSERT_GT(holder, 0);
    // Held once nobody's flock runs its command.
    for (int i = 0; i < 100; ++i) {
        int probe = open(workDir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool held = flock(probe, LOCK_EX | LOCK_NB) != 0;
        close(probe);
        if (held) break;
        std::this_thread::sleep_for(milliseconds{20});
    }
    ASSERT_TRUE(startAtMenu());
    ASSERT_NO_FATAL_FAILURE(stepAndQuit());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(term->waitForText(25, 24, "Tallennus odottaa toista Zentiloa", milliseconds{1000}))
        << term->screenDump();
    auto status = term->waitExit(milliseconds{12000});
    kill(-holder, SIGTERM);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(status.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - began, milliseconds{10500});
    EXPECT_EQ(*status, (ExitStatus{true, 5, 0})) << status->describe();
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()));
    EXPECT_TRUE(term->props().cursorVisible);
    EXPECT_TRUE(std::filesystem::exists(stateDir.path() / "zentilo/rescue")) << "the game kept";
    EXPECT_TRUE(workDir.names().empty()) << "nothing saved here";
}

struct EndCase {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    ExitStatus status;
    bool keyTypedAhead = false;  // a key typed and read in while the program waits, before the end
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class e2eSaveLockEnds : public e2eSaveLock, public ::testing::WithParamInterface<EndCase> {};

TEST_P(e2eSaveLockEnds, AProgramWaitingForTheLockStillEnds) {
    ASSERT_TRUE(startAtMenu());
    load();
    expectWaitingToLoad();
    if (GetParam().keyTypedAhead) {
        // Read in while the wait is interrupted by a resize, and so waiting
        // in the program when the end comes.
        term->send("x");
        std::this_thread::sleep_for(milliseconds{100});
        ASSERT_EQ(kill(term->pid(), SIGWINCH), 0);
        std::this_thread::sleep_for(milliseconds{100});
        ASSERT_FALSE(term->waitExit(milliseconds{0}).has_value());
    }
    if (GetParam().signal == 0) {
        term->send(keys::ctrlC);
    } else {
        ASSERT_EQ(kill(term->pid(), GetParam().signal), 0);
    }
    auto status = term->waitExit(milliseconds{1000});
    ASSERT_TRUE(status.has_value()) << "still waiting a second later";
    EXPECT_EQ(*status, GetParam().status) << status->describe();
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
}

INSTANTIATE_TEST_SUITE_P(Ends, e2eSaveLockEnds,
                         ::testing::Values(EndCase{"CtrlC", 0, ExitStatus{true, 255, 0}},
                                           EndCase{"Sigterm", SIGTERM, ExitStatus{true, 128 + SIGTERM, 0}},
                                           EndCase{"SigtermAfterAKeyTypedAhead", SIGTERM,
                                                   ExitStatus{true, 128 + SIGTERM, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e

namespace zentilo::e2e {
namespace {

// Two players in one directory quitting at the same moment, round after
// round: one saves an empty field at generation 1, the other a generated
// field at generation 2. Each runs under strace, which holds each of its
// renames for a while, the first player's 40 ms and the second's 10 ms, and
// the second quits 75 ms after the first, so that unlocked their renames
// would cross (the second's field, the first's counter). The set on the
// disk is always one of the two whole.
class e2eTwoPlayers : public ZentiloE2eTest {
protected:
    static constexpr const char* kStrace = "/usr/bin/strace";
    void SetUp() override {
        if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "no strace";
    }
    PtyOptions slowRenames(int milliseconds) const {
        PtyOptions options = zentilo();
        options.argv = {kStrace, "-f", "-o", "/dev/null", "-e", "trace=rename", "-e",
                        "inject=rename:delay_enter=" + std::to_string(milliseconds * 1000), ZENTILO_BINARY};
        // LeakSanitizer cannot run under a tracer and would end a sanitizer
        // build with status 1 at a clean exit.
        options.env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        return options;
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const std::string& name : workDir.names()) found[name] = workDir.readFile(name);
        return found;
    }
    // Plays on the fixture's terminal up to the quit prompt.
    void playToQuitPrompt(bool generated) {
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
        if (generated) {
            for (int i = 0; i < 6; ++i) term->send(keys::down);
            ASSERT_TRUE(waitForMenuAt(7));
            term->send(keys::enter);
            ASSERT_TRUE(waitForMenuAt(7));
            for (int i = 0; i < 6; ++i) term->send(keys::up);
            ASSERT_TRUE(waitForMenuAt(1));
            term->send(keys::enter);
            ASSERT_TRUE(term->waitForText(12, 24, "0001"));
        }
        term->send(keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, generated ? "0002" : "0001")) << term->screenDump();
        term->send(keys::escape);
        ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
    }
    std::map<std::string, std::string> savedAlone(bool generated) {
        for (const std::string& name : workDir.names()) std::filesystem::remove(workDir.file(name));
        start(zentilo());
        playToQuitPrompt(generated);
        term->send(keys::escape);
        EXPECT_EQ(term->waitExit(), (ExitStatus{true, 0, 0}));
        term.reset();
        return files();
    }
};

TEST_F(e2eTwoPlayers, QuittingAtTheSameMomentNeverMixesTheSets) {
    const auto first = savedAlone(false);
    const auto second = savedAlone(true);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_NE(first.at("zensave.fld"), second.at("zensave.fld"));
    constexpr int kRounds = 12;
    int firstLast = 0, secondLast = 0;
    for (int round = 0; round < kRounds; ++round) {
        start(slowRenames(40));
        ASSERT_NO_FATAL_FAILURE(playToQuitPrompt(false));
        std::unique_ptr<PtyTerminal> one = std::move(term);
        start(slowRenames(10));
        ASSERT_NO_FATAL_FAILURE(playToQuitPrompt(true));
        std::unique_ptr<PtyTerminal> two = std::move(term);
        // The second 75 ms after the first: unlocked, the second's field
        // would be renamed in after the first's, its counter before.
        one->send(keys::escape);
        std::this_thread::sleep_for(milliseconds{75});
        two->send(keys::escape);
        EXPECT_EQ(one->waitExit(), (ExitStatus{true, 0, 0}));
        EXPECT_EQ(two->waitExit(), (ExitStatus{true, 0, 0}));
        const auto now = files();
        const bool whole = now == first || now == second;
        ASSERT_TRUE(whole) << "round " << round << ": a mixed set";
        (now == first ? firstLast : secondLast)++;
    }
    std::cout << kRounds << " rounds: the first player's set last " << firstLast << " times, the second's "
              << secondLast << "\n";
}

}  // namespace
}  // namespace zentilo::e2e
