/*
 * Counts instructions by starting the running executable again under valgrind, once per figure.
 * The parent picks the count out of the child's printed report, while the child runs the loop
 * command with a scripted key to end it. Both sides must get the same number of generations,
 * because the parent divides by it.
 */
#include "callgrind_figures.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "commands/loop.h"
#include "console/console.h"
#include "counting_device.h"
#include "field_sequences.h"
#include "sim/world.h"

namespace zentilo::bench {
namespace {

// Runs this tool as the loop driver under callgrind, collecting only inside
// the functions the pattern names; the instructions per generation.
double instructionsIn(const std::string& pattern, int generations) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The single quotes keep the shell from expanding the * in the pattern. Valgrind reports on
    // stderr, and 2>&1 brings that into the pipe, which carries only stdout.
    std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='" + pattern +
                          "' '" + self + "' loop-driver " + std::to_string(generations) + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run valgrind");
    char line[512];
    double collected = -1;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        auto at = text.find("Collected :");
        // "Collected :" is 11 characters long, so parsing starts just after the colon and strtod
        // skips the blanks. Without such a line, collected stays -1 and the run is rejected below.
        if (at != std::string::npos) collected = std::strtod(text.c_str() + at + 11, nullptr);
    }
    if (pclose(pipe) != 0 || collected < 0) throw std::runtime_error("valgrind gave no count: " + command);
    return collected / generations;
}

}  // namespace

CallgrindFigures measureInstructions(int generations) {
    CallgrindFigures figures;
    figures.generations = generations;
    figures.loop = instructionsIn("zentilo::runLoop*", generations);
    figures.step = instructionsIn("zentilo::nextGeneration*", generations);
    figures.render = instructionsIn("zentilo::TerminalRenderer::render*", generations);
    return figures;
}

int runLoopDriver(int generations) {
    // If this fails, the -1 makes the device count bytes without writing them.
    int devNull = open("/dev/null", O_WRONLY);
    CountingDevice device(devNull);
    Console console(device);
    Game game = startSequence(console, FieldSequence::busy);
    console.flush();  // the first screen, before anything is counted
    device.answerNoKeyFor(generations);
    device.queueKeys(" ");
    runLoop(game, console);
    close(devNull);
    std::printf("%d generations, %zu presents sent something\n", generations, device.presents().size());
    return 0;
}

}  // namespace zentilo::bench
