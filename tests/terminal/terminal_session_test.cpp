// One terminal session at a time: the record the crash handler puts the
// terminal back from is claimed by compare-and-swap, so a second session is
// refused instead of silently taking the first one's place.
#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

#include "terminal/restore_record.h"
#include "terminal/terminal_output.h"

namespace zentilo {
namespace {

// The terminal's input is /dev/null while it lives, so that no session of
// the test takes a developer's terminal into raw mode.
class NoTerminal {
public:
    NoTerminal() : saved_(dup(kInputFd)) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, kInputFd);
        close(null);
    }
    ~NoTerminal() {
        dup2(saved_, kInputFd);
        close(saved_);
    }

private:
    int saved_;
};

TEST(TerminalSessions, ASecondIsRefusedWhileTheFirstLivesAndMayStartOnceItEnded) {
    NoTerminal noTerminal;
    ASSERT_EQ(publishedRestoreRecord(), nullptr);
    {
        TerminalSession first;
        RestoreRecord* firsts = publishedRestoreRecord();
        EXPECT_NE(firsts, nullptr);
        EXPECT_THROW(TerminalSession second, std::logic_error);
        EXPECT_EQ(publishedRestoreRecord(), firsts) << "the first session's record stays the one";
        RestoreRecord other;
        EXPECT_FALSE(claimRestoreRecord(&other));
        releaseRestoreRecord(&other);
        EXPECT_EQ(publishedRestoreRecord(), firsts) << "only the holder lets go";
    }
    EXPECT_EQ(publishedRestoreRecord(), nullptr);
    std::optional<TerminalSession> again;
    EXPECT_NO_THROW(again.emplace());
}

}  // namespace
}  // namespace zentilo
