// Zentilo: a five-level cellular automaton on an 80 x 25 colour text screen.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "explore/explore_commands.h"
#include "files/file_calls.h"
#include "program/main_program.h"
#include "sim/world.h"
#include "terminal/terminal_check.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_profile.h"

#ifndef ZENTILO_VERSION
#define ZENTILO_VERSION "unknown"
#endif

namespace {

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
    int status = runProgram(game, console, files);
    console.flush();
    session.restore();
    return status;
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

// The exploring subcommands, which need no terminal: the first word names one.
int (*subcommand(int argc, char** argv))(int, char**, std::FILE*, std::FILE*) {
    if (argc < 2) return nullptr;
    const std::string word = argv[1];
    if (word == "run") return zentilo::runSubcommand;
    if (word == "sweep") return zentilo::sweepSubcommand;
    if (word == "rle") return zentilo::rleSubcommand;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto command = subcommand(argc, argv)) return command(argc - 1, argv + 1, stdout, stderr);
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
