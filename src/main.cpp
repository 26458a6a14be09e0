// Zentilo: a five-level cellular automaton on an 80 x 25 colour text screen.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "program/main_program.h"
#include "sim/world.h"
#include "terminal/terminal_check.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_modes.h"

#ifndef ZENTILO_VERSION
#define ZENTILO_VERSION "unknown"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: zentilo [--help | --version]\n"
    "\n"
    "Zentilo is a full-screen simulator of a five-level cellular automaton on an\n"
    "80 x 25 colour text screen, driven from the keyboard (its texts are Finnish).\n"
    "It takes no options: start it without arguments in a terminal of at least\n"
    "80 x 25.\n"
    "\n"
    "In the menu, Up and Down (or H and P) move the highlight, Enter runs the\n"
    "highlighted command, Esc asks whether to quit; Ctrl-C stops at once.\n"
    "\n"
    "Files, all in the current directory: zensave.cnf, zensave.fld and\n"
    "zensave.gnr hold the saved game (written on quitting after a change, read by\n"
    "the menu's Lataa); zentilo.txt is the help text (when the current directory\n"
    "has none, the installed copy is shown).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Runs the simulator on the terminal; returns the exit status.
int runOnTerminal() {
    using namespace zentilo;
    std::string problem = terminalProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    TerminalSession session;
    TerminalDevice device;
    Console console(device);
    Game game;
    int status = runProgram(game, console);
    console.flush();
    session.restore();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) return runOnTerminal();
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zentilo %s\n", ZENTILO_VERSION);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
