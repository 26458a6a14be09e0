// Writing to a terminal that reads nothing: once the program ends on a
// signal the output gets a short while, and after a hang-up none at all.
#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "terminal/signal_flags.h"

namespace zentilo {
namespace {

// Standard output is a pipe that is full and never read, for the test.
class FullOutput {
public:
    FullOutput() {
        if (pipe(pipe_) != 0) return;
        fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
        const std::string chunk(4096, 'x');
        while (write(pipe_[1], chunk.data(), chunk.size()) > 0) {
        }
        fcntl(pipe_[1], F_SETFL, 0);  // blocking again, as a terminal is
        saved_ = dup(kOutputFd);
        dup2(pipe_[1], kOutputFd);
    }
    ~FullOutput() {
        dup2(saved_, kOutputFd);
        close(saved_);
        close(pipe_[0]);
        close(pipe_[1]);
        gSignalReach.endSignal = 0;
        gSignalReach.hungUp = 0;
    }

private:
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

long millisecondsToWrite() {
    const auto start = std::chrono::steady_clock::now();
    writeToTerminal("bytes that will not fit", 23);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(TerminalOutput, AfterAHangUpNothingWaitsAndOnAnEndSignalOnlyAShortWhile) {
    {
        FullOutput full;
        gSignalReach.endSignal = SIGHUP;
        gSignalReach.hungUp = 1;
        EXPECT_LT(millisecondsToWrite(), 50) << "waited after a hang-up";
    }
    {
        FullOutput full;
        gSignalReach.endSignal = SIGTERM;
        const long took = millisecondsToWrite();
        EXPECT_GE(took, 150) << "a terminal that is slow, not gone, gets its while";
        EXPECT_LT(took, 1000);
    }
}

}  // namespace
}  // namespace zentilo
