// One terminal context at a time: the record the crash handler puts the
// terminal back from is claimed by compare-and-swap, so a second context is
// refused instead of silently taking the first one's place; and what a
// context takes for its run it gives back.
#include "terminal/terminal_context.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "terminal/restore_record.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_output.h"

namespace zentilo {
namespace {

// The terminal's input and output are /dev/null while it lives, so that no
// session of the test takes a developer's terminal into raw mode or resizes
// its window. (What gtest says meanwhile goes there too; the failed test's
// name is still said at the end.)
class NoTerminal {
public:
    NoTerminal() : savedInput_(dup(kInputFd)), savedOutput_((std::fflush(stdout), dup(kOutputFd))) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, kInputFd);
        dup2(null, kOutputFd);
        close(null);
    }
    ~NoTerminal() {
        std::fflush(stdout);
        dup2(savedInput_, kInputFd);
        dup2(savedOutput_, kOutputFd);
        close(savedInput_);
        close(savedOutput_);
    }

private:
    int savedInput_, savedOutput_;
};

struct sigaction actionOf(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now;
}

TEST(TerminalContexts, ASecondIsRefusedWhileTheFirstLivesAndMayStartOnceItEnded) {
    NoTerminal noTerminal;
    ASSERT_EQ(publishedRestoreRecord(), nullptr);
    {
        TerminalContext first;
        RestoreRecord* firsts = publishedRestoreRecord();
        EXPECT_EQ(firsts, &first.record());
        EXPECT_THROW(TerminalContext second, std::logic_error);
        EXPECT_EQ(publishedRestoreRecord(), firsts) << "the first context's record stays the one";
        EXPECT_GE(first.wakeFd(), 0) << "the refused one left the first's pipe alone";
    }
    EXPECT_EQ(publishedRestoreRecord(), nullptr);
    std::optional<TerminalContext> again;
    EXPECT_NO_THROW(again.emplace());
}

// One session at a time holds the context's record, and each finds it blank.
TEST(TerminalContexts, HandTheirRecordToOneSessionAtATime) {
    NoTerminal noTerminal;
    TerminalContext context;
    {
        TerminalSession first(context, TerminalProfile{}, TerminalSize{80, 25});
        EXPECT_GT(context.record().sizeBackLength, 0u);
        EXPECT_THROW(TerminalSession second(context), std::logic_error);
    }
    std::optional<TerminalSession> again;
    EXPECT_NO_THROW(again.emplace(context));
    EXPECT_EQ(context.record().sizeBackLength, 0u) << "nothing of the first session's terminal is given back";
}

// What the context took for the run it gives back when it ends, even where
// the session on it never said so: the actions from before and the pipe.
TEST(TerminalContexts, EndingGivesBackTheActionsAndThePipe) {
    NoTerminal noTerminal;
    const struct sigaction pipeBefore = actionOf(SIGPIPE);
    int wakeFd = -1;
    {
        TerminalContext context;
        wakeFd = context.wakeFd();
        ASSERT_GE(wakeFd, 0);
        context.installHandlers();
        EXPECT_EQ(actionOf(SIGPIPE).sa_handler, SIG_IGN);
        raise(SIGUSR2);
        EXPECT_EQ(context.takeSignals().endSignal, SIGUSR2);
        char byte;
        EXPECT_LT(read(wakeFd, &byte, 1), 0) << "the note's wake-up was drained";
    }
    EXPECT_EQ(actionOf(SIGPIPE).sa_handler, pipeBefore.sa_handler);
    EXPECT_EQ(actionOf(SIGUSR2).sa_handler, SIG_DFL);
    EXPECT_EQ(fcntl(wakeFd, F_GETFD), -1) << "the wake pipe is closed";
    TerminalContext next;
    EXPECT_EQ(next.endSignal(), 0) << "a new run begins with nothing noted";
}

}  // namespace
}  // namespace zentilo
