// Zentilo: a five-level cellular automaton on an 80 x 25 colour text screen.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/program_texts.h"
#include "cli/subcommands.h"
#include "console/console.h"
#include "files/file_calls.h"
#include "program/main_program.h"
#include "program/program_end.h"
#include "program/recover_command.h"
#include "savefiles/posix_save_store.h"
#include "sim/world.h"
#include "terminal/terminal_check.h"
#include "terminal/terminal_context.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_profile.h"

namespace {

constexpr int kHangUpStatus = 128 + SIGHUP;

// Writes the text to standard error unless that would wait long: a
// terminal that reads nothing never holds up the end.
void sayWithoutWaiting(const std::string& text) {
    constexpr int kWaitMs = 200;
    std::size_t done = 0;
    while (done < text.size()) {
        pollfd out{STDERR_FILENO, POLLOUT, 0};
        if (poll(&out, 1, kWaitMs) <= 0 || (out.revents & POLLOUT) == 0) return;
        const int flags = fcntl(STDERR_FILENO, F_GETFL);
        fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
        ssize_t written = write(STDERR_FILENO, text.data() + done, text.size() - done);
        fcntl(STDERR_FILENO, F_SETFL, flags);
        if (written <= 0 && errno != EAGAIN && errno != EINTR) return;
        if (written > 0) done += static_cast<std::size_t>(written);
    }
}

// Runs the simulator on the terminal; returns the exit status.
int runOnTerminal(zentilo::PaletteChoice palette) {
    using namespace zentilo;
    // TERM, COLORTERM, STY, TMUX and the locale are what a terminal program
    // must read to draw right; nothing else of the environment is read.
    std::setlocale(LC_CTYPE, "");
    TerminalProfile profile = profileFromEnvironment(palette);
    std::optional<TerminalSize> grownFrom;
    std::string problem = startProblem(profile, settingFromEnvironment(), grownFrom);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    TerminalContext context;
    TerminalSession session(context, profile, grownFrom);
    TerminalDevice device(profile, context, &session);
    Console console(device);
    Game game;
    FileCalls files;
    // A file operation that waits (for the save directory's lock) or runs
    // long (a large help text) still ends on Ctrl-C or an end signal, as a
    // wait for a key does: the key check acts on both and shows the screen.
    files.setCancelCheck([&console] { console.keyWaiting(); });
    PosixSaveStore saves(files);
    const ProgramEnd end = runProgramToEnd(game, console, {files, saves});
    console.flush();
    // Every ending but the confirmed quit keeps a changed game aside, once
    // the ending is on the screen and before the terminal is given back.
    std::string keptIn;
    if (keepsGame(game, end)) keptIn = keepGameInPlay(game, endingDescription(end));
    session.restore();
    // After a hang-up there is no terminal to say anything on.
    if (end.status != kHangUpStatus) {
        std::string said;
        for (const std::string& note : files.takeNotes()) said += "zentilo: " + note + "\n";
        if (!keptIn.empty()) said += keptGameLine(keptIn) + "\n";
        sayWithoutWaiting(said);
    }
    return end.status;
}

// Writes TEXT to standard output and closes it; a text that did not get out
// (a full disk, a closed pipe) is an error, reported on standard error.
int answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int error = errno;
    if (std::fclose(stdout) != 0 || !written) {
        std::fprintf(stderr, "zentilo: write error: %s\n", std::strerror(written ? errno : error));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zentilo;
    const Request request = readCommandLine({argv + 1, argv + argc}, programSubcommands());
    switch (request.kind) {
        case Request::Kind::help:
            return answer(request.command.command ? commandUsage(*request.command.command)
                                                  : programUsage(programSubcommands()));
        case Request::Kind::version:
            return answer(versionText());
        case Request::Kind::refused:
            std::fprintf(stderr, "zentilo: %s\nTry 'zentilo %s--help'.\n", request.problem.c_str(),
                         request.command.command ? (std::string(request.command.command->name) + " ").c_str() : "");
            return 2;
        case Request::Kind::command:
            return request.command.command->run(request.command);
        case Request::Kind::recover:
            return request.recoverList ? listRescueSetsCommand() : recoverCommand(request.recoverName);
        case Request::Kind::play:
            break;
    }
    return runOnTerminal(request.palette);
}
