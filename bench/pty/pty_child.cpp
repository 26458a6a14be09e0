/*
 * Runs a program on a pseudo-terminal of a given size and plays the terminal's part: it sends
 * keys, reads the output and answers the start-up questions. The reading methods here go through
 * readAvailable, which keeps the running total and gives the answers, so a program is answered
 * only while somebody reads. The CPU, switch, write and memory figures come from /proc and need a
 * child that has not been reaped. Reaping is done by ended() or finish(), and finished_ keeps the
 * destructor from doing it again.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zentilo::bench {
namespace {

int millisecondsSince(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The number after "key:" in a /proc file of such lines; -1 when missing.
long procField(pid_t pid, const char* file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        // The key must stand at the line's start with its colon, so a longer name beginning alike
        // does not match. strtol skips the blanks before the number and stops at a unit such as
        // kB.
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

}  // namespace

PtyChild::PtyChild(const std::string& binary, const std::string& workDir, int columns, int rows,
                   const std::vector<std::string>& arguments) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // Taken before the fork, so times from started() include the fork and the exec.
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        setenv("TERM", "xterm-256color", 1);
        // Inherited values could contradict the size given to the pty.
        unsetenv("COLUMNS");
        unsetenv("LINES");
        // _exit leaves the forked copy without running the parent's exit handlers or flushing its
        // copied stdio buffers.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
}

PtyChild::~PtyChild() {
    // finish() still reads from the master, so the close comes after it.
    if (!finished_) finish();
    if (master_ >= 0) close(master_);
}

void PtyChild::send(std::string_view keys) {
    // A write may take only part of the keys; the rest goes in the next round.
    while (!keys.empty()) {
        ssize_t written = write(master_, keys.data(), keys.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error("writing to the pty failed");
        keys.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The program asks its terminal for the cursor style and the device
// attributes at start; xterm answers at once, and so does this.
void PtyChild::answerQuestions(std::string_view output) {
    if (!answering_ || output.find("\x1bP$q q\x1b\\") == std::string_view::npos) return;
    constexpr std::string_view kAnswers = "\x1bP1$r2 q\x1b\\\x1b[?64;1;2;6;22c";
    if (write(master_, kAnswers.data(), kAnswers.size()) < 0) {
        // Unanswered, the program waits its short while.
    }
}

// Makes one poll and at most one read. A timeout, a hangup with nothing left and a failed read all
// return 0.
std::size_t PtyChild::readAvailable(int timeoutMs, std::string* into) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & (POLLIN | POLLHUP)) == 0) return 0;
    char buffer[65536];
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return 0;
    answerQuestions(std::string_view(buffer, static_cast<std::size_t>(count)));
    if (into != nullptr) into->append(buffer, static_cast<std::size_t>(count));
    totalRead_ += static_cast<std::size_t>(count);
    return static_cast<std::size_t>(count);
}

std::string PtyChild::readUntilQuiet(int quietMs, int maxMs) {
    std::string out;
    auto start = Clock::now();
    // The limit is checked between reads, so the last wait can run past maxMs by up to quietMs.
    while (millisecondsSince(start) < maxMs) {
        if (readAvailable(quietMs, &out) == 0) break;
    }
    return out;
}

std::size_t PtyChild::drainFor(int ms) {
    std::size_t before = totalRead_;
    auto start = Clock::now();
    // The wait shrinks with each read: of 300 ms, output at 120 leaves 180.
    for (int left = ms; left > 0; left = ms - millisecondsSince(start)) readAvailable(left, nullptr);
    return totalRead_ - before;
}

Clock::time_point PtyChild::waitForOutput(int maxMs, std::string* read) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, maxMs) <= 0) return {};
    // The time is taken before the read, so copying the output does not count.
    Clock::time_point came = Clock::now();
    readAvailable(0, read);
    return came;
}

bool PtyChild::readUntilTotal(std::size_t count, int maxMs) {
    auto start = Clock::now();
    // Counts from the child's start, including bytes that earlier calls read; the last read may go
    // past count.
    while (totalRead_ < count) {
        int left = maxMs - millisecondsSince(start);
        if (left <= 0) return false;
        readAvailable(left, nullptr);
    }
    return true;
}

std::int64_t PtyChild::cpuNanoseconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    // Stays -1 if the file cannot be opened.
    std::int64_t onCpu = -1;
    in >> onCpu;
    return onCpu;
}

long PtyChild::voluntarySwitches() const { return procField(pid_, "status", "voluntary_ctxt_switches"); }
long PtyChild::writeCalls() const { return procField(pid_, "io", "syscw"); }
long PtyChild::peakResidentKb() const { return procField(pid_, "status", "VmHWM"); }

bool PtyChild::ended() {
    if (finished_) return true;
    int status = 0;
    // A successful waitpid reaps the child, which can be done only once, hence the flag.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    finished_ = true;
    return true;
}

// Asks with SIGTERM, polls for about two seconds in steps of up to 10 ms, then kills and waits
// without limit. The usage returned is this child's own, from wait4, or zeros if there was no
// child.
rusage PtyChild::finish() {
    rusage usage{};
    finished_ = true;
    if (pid_ <= 0) return usage;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 2000; waited += 10) {
        // Its last output is read, so that it never waits on a full pty.
        readAvailable(10, nullptr);
        if (wait4(pid_, &status, WNOHANG, &usage) == pid_) return usage;
    }
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage);
    return usage;
}

}  // namespace zentilo::bench
