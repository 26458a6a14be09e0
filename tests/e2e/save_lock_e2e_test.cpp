// One program at a time in a save directory: while another holds the
// directory's lock (here the test, as a second player's save would), Lataa
// and the save wait for it and go on once it is let go; Ctrl-C or an end
// signal still end a program that waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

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
    // Nothing was loaded a while after Lataa: it waits for the lock.
    void expectWaitingToLoad() {
        ASSERT_TRUE(term->waitForText(25, 24, "Lataan...")) << term->screenDump();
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
