#include "colour_figures.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <string>

#include "console/console.h"
#include "counting_device.h"
#include "ncurses_replay.h"
#include "sim/world.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_renderer.h"

namespace zentilo::bench {
namespace {

double perGeneration(ColourMode mode, FieldSequence sequence, int generations, double* ncursesBytes) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startSequence(console, sequence);
    ScreenModel& screen = console.model();
    TerminalProfile profile;
    profile.capabilities = readTerminfo("xterm-256color");
    profile.colours = mode;
    TerminalRenderer renderer;
    configureRenderer(renderer, kScreenColumns, kScreenRows, profile);
    std::string out;
    renderer.render(screen, out);
    screen.forgetEffects();
    NcursesReplay ncurses(mode);
    ncurses.drawWhole(screen);
    const std::size_t ncursesBefore = ncurses.bytesSent();
    std::size_t bytes = 0;
    for (int i = 0; i < generations; ++i) {
        stepSequence(game, console);
        out.clear();
        renderer.render(screen, out);
        bytes += out.size();
        screen.forgetEffects();
        ncurses.drawGeneration(screen);
    }
    *ncursesBytes = static_cast<double>(ncurses.bytesSent() - ncursesBefore) / generations;
    return static_cast<double>(bytes) / generations;
}

}  // namespace

std::vector<ModeBytes> measureColourModes(int generations) {
    std::vector<ModeBytes> result;
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::palette256, ColourMode::direct}) {
        for (FieldSequence sequence : {FieldSequence::busy, FieldSequence::everyCell}) {
            ModeBytes figure{mode, sequence};
            figure.program = perGeneration(mode, sequence, generations, &figure.ncurses);
            result.push_back(figure);
        }
    }
    return result;
}

double measureProfileLookupMicros(int runs) {
    std::setlocale(LC_CTYPE, "");
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        TerminalProfile profile = profileFromEnvironment(PaletteChoice::pc);
        auto end = std::chrono::steady_clock::now();
        if (!profile.capabilities.addressable) return -1;
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace zentilo::bench
