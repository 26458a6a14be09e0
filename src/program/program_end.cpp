#include "program/program_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/program_exit.h"
#include "files/io_failure.h"
#include "program/main_program.h"
#include "savefiles/rescue_sets.h"
#include "savefiles/save_set.h"

namespace zentilo {
namespace {

constexpr int kCtrlBreakStatus = 255;
constexpr int kSignalBase = 128;
constexpr auto kRescueTimeLimit = std::chrono::milliseconds(1000);

// Writes the set in this, the child, process and passes its directory back
// through the pipe; ends with 0 when it was kept.
[[noreturn]] void keepInChild(const Game& game, const std::string& ending, int out) {
    // A signal that comes now is the parent's business: the child only
    // writes files, with calls of its own that nothing cancels.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    int status = 1;
    try {
        FileCalls calls;
        std::string directory = keepRescueSet(saveBytesOf(game), ending, calls);
        status = ::write(out, directory.data(), directory.size()) == static_cast<ssize_t>(directory.size()) ? 0 : 1;
    } catch (...) {
    }
    _exit(status);
}

// What the child passed back before it ended or the time ran out.
std::string collect(int in, pid_t child) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + kRescueTimeLimit;
    std::string directory;
    bool closed = false;  // the child's end of the pipe closed: it is ending
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0) break;
        pollfd ready{in, POLLIN, 0};
        int got = ::poll(&ready, 1, static_cast<int>(left));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        char buffer[512];
        ssize_t count = ::read(in, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count == 0) closed = true;
        if (count <= 0) break;
        directory.append(buffer, static_cast<std::size_t>(count));
    }
    // The pipe closes as the child exits, a moment before the child can be
    // reaped, so a closed pipe is waited for; a child still writing when the
    // time is up is killed.
    int status = 0;
    if (!closed) ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!closed) return {};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? directory : std::string();
}

}  // namespace

ProgramEnd runProgramToEnd(Game& game, Console& console, ProgramFiles files) {
    try {
        runProgramUntilExit(game, console, files);
    } catch (const ProgramExit& exit) {
        return {exit.status, exit.line};
    }
    return {};
}

std::string endingDescription(const ProgramEnd& end) {
    if (end.status == kCtrlBreakStatus) return "Ctrl-C";
    if (end.status > kSignalBase) {
        const int signal = end.status - kSignalBase;
        std::string described = signal == SIGHUP ? "hang-up" : "signal " + std::to_string(signal);
#ifdef __GLIBC__
        if (const char* name = sigabbrev_np(signal)) return described + " (SIG" + name + ")";
#endif
        return described;
    }
    if (!end.line.empty()) return end.line;
    return "exit status " + std::to_string(end.status);
}

bool keepsGame(const Game& game, const ProgramEnd& end) { return end.status != 0 && game.state.modified != 0; }

std::string keepGameInPlay(const Game& game, const std::string& ending) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        keepInChild(game, ending, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::string directory = child > 0 ? collect(pipeEnds[0], child) : std::string();
    ::close(pipeEnds[0]);
    return directory;
}

std::string keptGameLine(const std::string& directory) {
    return "zentilo: the game in play was kept in " + directory +
           "; 'zentilo --recover' makes it the saved game here.";
}

}  // namespace zentilo
