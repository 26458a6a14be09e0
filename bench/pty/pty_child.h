#pragma once
// The program's binary run in a pseudo-terminal of its own, as a user's
// terminal runs it, with what the benchmarks read of it: its output, its CPU
// time, its wake-ups, its write calls and its peak memory.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentilo::bench {

using Clock = std::chrono::steady_clock;

class PtyChild {
public:
    // Starts the binary in workDir (empty: the current one) with
    // TERM=xterm-256color in a terminal of the given size, with the
    // arguments given.
    PtyChild(const std::string& binary, const std::string& workDir, int columns = 80, int rows = 25,
             const std::vector<std::string>& arguments = {});
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    pid_t pid() const { return pid_; }
    // Just before the fork.
    Clock::time_point started() const { return started_; }

    // Writes the bytes as typed keys.
    void send(std::string_view keys);
    // Whether the terminal answers the program's questions (it does unless
    // told not to).
    void setAnswering(bool on) { answering_ = on; }
    // Everything the program writes until it has been quiet for quietMs, or
    // until maxMs have passed.
    std::string readUntilQuiet(int quietMs, int maxMs = 5000);
    // Reads as fast as the program writes for the given time; the bytes read.
    std::size_t drainFor(int ms);
    // Waits for the program's next output; the moment it came, or
    // Clock::time_point{} after maxMs. The bytes then waiting are read.
    Clock::time_point waitForOutput(int maxMs, std::string* read = nullptr);
    // Reads until at least count bytes came in all since the start; false if
    // maxMs passed first.
    bool readUntilTotal(std::size_t count, int maxMs);
    std::size_t totalRead() const { return totalRead_; }
    // What is readable within timeoutMs, appended to into; the bytes read.
    std::size_t readSome(int timeoutMs, std::string& into) { return readAvailable(timeoutMs, &into); }
    // Whether the program has ended (and then it is reaped).
    bool ended();

    // From /proc: time on a CPU in nanoseconds (schedstat), voluntary
    // context switches, write system calls, peak resident memory in KiB.
    std::int64_t cpuNanoseconds() const;
    long voluntarySwitches() const;
    long writeCalls() const;
    long peakResidentKb() const;

    // Ends the program (SIGTERM, then SIGKILL) and returns its resource use.
    rusage finish();

private:
    std::size_t readAvailable(int timeoutMs, std::string* into);
    // Answers the terminal questions in the output, as a terminal would.
    void answerQuestions(std::string_view output);

    pid_t pid_ = -1;
    int master_ = -1;
    bool answering_ = true;
    Clock::time_point started_;
    std::size_t totalRead_ = 0;
    bool finished_ = false;
};

}  // namespace zentilo::bench
