/*
 * Plays a field sequence through a renderer set up from a terminal profile and averages the bytes
 * sent per generation. The colour mode and terminfo entry tables differ only in how they build
 * that profile and in whether ncurses draws alongside. The profile look-up is timed separately and
 * plays no sequence.
 */
#include "colour_figures.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <optional>
#include <string>

#include "console/console.h"
#include "counting_device.h"
#include "ncurses_replay.h"
#include "sim/world.h"
#include "terminal/terminal_renderer.h"

namespace zentilo::bench {
namespace {

// The renderer's bytes per generation, and ncurses' in the same mode when
// asked for.
double perGeneration(const TerminalProfile& profile, FieldSequence sequence, int generations, double* ncursesBytes) {
    // Each call plays its sequence from the start on a console of its own, so the figures for
    // different profiles cover the same generations.
    SequencePlay play(sequence);
    ScreenModel& screen = play.screen();
    TerminalRenderer renderer(profile, TerminalSize{});
    std::string out;
    // The whole first screen is sent here, before bytes exists, so only the generations count. The
    // renderer must have drawn it, since the later renders continue from that screen.
    renderer.render(screen, out);
    screen.forgetEffects();
    // ncurses draws the same generations beside, when its figure is asked for.
    std::optional<NcursesReplay> ncurses;
    std::size_t ncursesBefore = 0;
    if (ncursesBytes != nullptr) {
        ncurses.emplace(profile.colours);
        ncurses->drawWhole(screen);
        // bytesSent is a running total. If it stands at 5,000 here and at 25,000 after 200
        // generations, the figure is 20,000 / 200 = 100 bytes.
        ncursesBefore = ncurses->bytesSent();
    }
    std::size_t bytes = 0;
    for (int i = 0; i < generations; ++i) {
        play.step();
        out.clear();
        renderer.render(screen, out);
        bytes += out.size();
        screen.forgetEffects();
        if (ncurses) ncurses->drawGeneration(screen);
    }
    if (ncurses) *ncursesBytes = static_cast<double>(ncurses->bytesSent() - ncursesBefore) / generations;
    return static_cast<double>(bytes) / generations;
}

}  // namespace

std::vector<ModeBytes> measureColourModes(int generations) {
    std::vector<ModeBytes> result;
    // Three modes with two sequences each give six figures, both sequences of a mode next to each
    // other.
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::palette256, ColourMode::direct}) {
        for (FieldSequence sequence : {FieldSequence::busy, FieldSequence::everyCell}) {
            ModeBytes figure{mode, sequence};
            figure.program = perGeneration(xtermProfile(mode), sequence, generations, &figure.ncurses);
            result.push_back(figure);
        }
    }
    return result;
}

// The entry is named here rather than taken from TERM, so the figures do not depend on the
// terminal the benchmark runs in.
TerminalProfile xtermProfile(ColourMode mode) {
    TerminalProfile profile;
    profile.capabilities = readTerminfo("xterm-256color");
    profile.colours = mode;
    return profile;
}

std::vector<EntryBytes> measureEntries(int generations) {
    std::vector<EntryBytes> result;
    for (const char* entry : {"screen", "tmux-256color", "linux", "vt100", "xterm-mono"}) {
        const TerminalProfile profile = profileFor(readTerminfo(entry), PaletteChoice::pc, {}, "UTF-8");
        for (FieldSequence sequence : {FieldSequence::busy, FieldSequence::everyCell}) {
            EntryBytes figure{entry, profile.colours, sequence};
            figure.program = perGeneration(profile, sequence, generations, nullptr);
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
        // An unaddressable terminal ends the measurement at once, with -1 in place of a time.
        if (!profile.capabilities.addressable) return -1;
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle times: 200 runs give index 100. runs
    // must be at least 1, or there is no element to return.
    return times[times.size() / 2];
}

}  // namespace zentilo::bench
