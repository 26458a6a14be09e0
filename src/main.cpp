// Zentilo: a five-level cellular automaton on an 80 x 25 colour text screen.
#include <cstdio>

#include "console/console.h"
#include "console/program_exit.h"
#include "console/terminal.h"
#include "console/terminal_device.h"
#include "screen/main_program.h"

int main() {
    using namespace zentilo;
    std::string problem = terminalProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    TerminalSession session;
    TerminalDevice device;
    setConsoleDevice(&device);
    int status = 0;
    try {
        runProgram();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    flushConsole();
    session.restore();
    return status;
}
