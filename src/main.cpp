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
#include <utility>

#include "console/console.h"
#include "files/file_calls.h"
#include "program/main_program.h"
#include "program/program_end.h"
#include "sim/world.h"
#include "terminal/terminal_check.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_profile.h"

#ifndef ZENTILO_VERSION
#define ZENTILO_VERSION "unknown"
#endif

namespace {

constexpr int kHangUpStatus = 128 + SIGHUP;

constexpr char kUsage[] =
    "Usage: zentilo [--palette=pc|terminal] | --help | --version\n"
    "\n"
    "Zentilo is a full-screen simulator of a five-level cellular automaton on an\n"
    "80 x 25 colour text screen, driven from the keyboard (its texts are Finnish).\n"
    "Apart from --palette it takes no options: start it in a terminal of at least\n"
    "80 x 25.\n"
    "\n"
    "Keys on each screen:\n"
    "  menu          Up/Down (or H/P) move, Enter runs the item, Esc asks to quit\n"
    "  Silmukka      any key stops the loop (slow it down with Viive first)\n"
    "  Rajat         Up/Down pick a limit or POIS, Enter raises the limit (it\n"
    "                wraps round), Enter on POIS or Esc leaves\n"
    "  Viive         Up/Down change the loop's pause, in units of 20 ms; Esc leaves\n"
    "  Valinnat      K = yes, E = no, other keys keep the value, for each of:\n"
    "                join left/right edges, join top/bottom edges, count the\n"
    "                cell itself\n"
    "  Editori       arrows move, 1-5 set the level, Enter steps it, Space empties\n"
    "                the field, Esc leaves\n"
    "  Apua!!!       Esc leaves, any other key turns the page\n"
    "  quit prompt   Esc quits (saving a changed game), other keys cancel\n"
    "  anywhere      Ctrl-C stops at once, saving nothing\n"
    "\n"
    "Files, all in the current directory: zensave.cnf, zensave.fld and\n"
    "zensave.gnr hold the saved game (written on quitting after a change, read by\n"
    "the menu's Lataa, which ends the program with status 2 when there is none);\n"
    "zentilo.txt is the help text (when the current directory has none, the\n"
    "installed copy is shown).\n"
    "\n"
    "The terminal is drawn on as its terminfo entry (TERM) describes it, in the\n"
    "locale's character set; COLORTERM=truecolor or 24bit allows 24-bit colour.\n"
    "\n"
    "  --palette=pc        the PC text palette (the default): 24-bit colour when\n"
    "                      COLORTERM says so, else the nearest of 256 colours when\n"
    "                      the terminal has them, else its own 16\n"
    "  --palette=terminal  the terminal's own 16 colours, as its theme has them\n"
    "  --help              show this text and exit\n"
    "  --version           show the version and exit\n";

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
    TerminalSession session(profile, grownFrom);
    TerminalDevice device(profile, &session);
    Console console(device);
    Game game;
    FileCalls files;
    // A file operation that waits (for the save directory's lock) or runs
    // long (a large help text) still ends on Ctrl-C or an end signal, as a
    // wait for a key does: the key check acts on both and shows the screen.
    files.setCancelCheck([&console] { console.keyWaiting(); });
    const ProgramEnd end = runProgramToEnd(game, console, files);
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

// What the command line asks for, or what is wrong with it.
struct Request {
    enum Kind { run, help, version, refused } kind = run;
    zentilo::PaletteChoice palette = zentilo::PaletteChoice::pc;
    std::string problem;  // for refused: the message, without the program's name
};

Request refusal(std::string problem) { return {Request::refused, zentilo::PaletteChoice::pc, std::move(problem)}; }

// One argument at most: --help, --version or --palette=pc|terminal.
Request parseArguments(int argc, char** argv) {
    if (argc < 2) return {};
    const std::string argument = argv[1];
    Request request;
    if (argument == "--help") {
        request.kind = Request::help;
    } else if (argument == "--version") {
        request.kind = Request::version;
    } else if (argument == "--palette") {
        return refusal("option '--palette' needs a value: --palette=pc or --palette=terminal");
    } else if (argument.rfind("--palette=", 0) == 0) {
        const std::string value = argument.substr(std::strlen("--palette="));
        if (value == "pc") {
            request.palette = zentilo::PaletteChoice::pc;
        } else if (value == "terminal") {
            request.palette = zentilo::PaletteChoice::terminal;
        } else {
            return refusal("invalid palette '" + value + "' (use pc or terminal)");
        }
    } else if (argument.size() > 1 && argument[0] == '-') {
        return refusal("unknown option '" + argument + "'");
    } else {
        return refusal("unexpected argument '" + argument + "'");
    }
    if (argc > 2) return refusal("unexpected argument '" + std::string(argv[2]) + "'");
    return request;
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
    const Request request = parseArguments(argc, argv);
    switch (request.kind) {
        case Request::help:
            return answer(kUsage);
        case Request::version:
            return answer(std::string("zentilo ") + ZENTILO_VERSION + "\n");
        case Request::refused:
            std::fprintf(stderr, "zentilo: %s\nTry 'zentilo --help'.\n", request.problem.c_str());
            return 2;
        case Request::run:
            break;
    }
    return runOnTerminal(request.palette);
}
