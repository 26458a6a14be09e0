/*
 * Plays each field sequence in each colour mode and averages the bytes per generation of the
 * renderer's stream and of the optimal one. Both streams are made from the same screens and fed to
 * separate replay terminals, which are compared with the model after every generation until a
 * first fault is found.
 */
#include "yardstick_figures.h"

#include "colour_figures.h"
#include "optimal_stream.h"
#include "terminal/terminal_renderer.h"
#include "vterm_replay.h"

namespace zentilo::bench {
namespace {

std::string frameFault(int frame, const std::string& difference) {
    return "generation " + std::to_string(frame) + ": " + difference;
}

// The averages divide by generations, so it must be above 0.
YardstickFigure measure(ColourMode mode, FieldSequence sequence, int generations) {
    YardstickFigure figure;
    figure.mode = mode;
    figure.sequence = sequence;
    const TerminalProfile profile = xtermProfile(mode);
    const OutputStyle style(profile);
    SequencePlay play(sequence);
    // A reference, so each play.step() shows through it without fetching the screen again.
    ScreenModel& screen = play.screen();
    TerminalRenderer renderer(profile, TerminalSize{});
    std::string out;
    renderer.render(screen, out);
    // Both terminals start from the program's first screen.
    VtermReplay program, optimal;
    // Both replays get the renderer's opening bytes, which count towards neither total.
    program.feed(out);
    optimal.feed(out);
    StreamState state{screen.cursorColumn(), screen.cursorRow(), false, Cell{}};
    // A copy, because the optimal stream needs the previous frame after the step has changed
    // screen; it is renewed at the end of each round.
    ScreenModel shown = screen;
    std::size_t programBytes = 0, optimalBytes = 0;
    std::string stream;
    for (int i = 1; i <= generations; ++i) {
        play.step();
        out.clear();
        renderer.render(screen, out);
        programBytes += out.size();
        program.feed(out);
        stream.clear();
        appendOptimalStream(shown, screen, style, state, stream);
        optimalBytes += stream.size();
        optimal.feed(stream);
        // Only the first fault is kept, as later frames build on the same terminal; the byte
        // counts go on regardless.
        if (figure.programFault.empty()) {
            std::string difference = program.differenceFrom(screen, mode);
            if (!difference.empty()) figure.programFault = frameFault(i, difference);
        }
        if (figure.optimalFault.empty()) {
            std::string difference = optimal.differenceFrom(screen, mode);
            if (!difference.empty()) figure.optimalFault = frameFault(i, difference);
        }
        shown = screen;
    }
    figure.frames = generations;
    figure.program = static_cast<double>(programBytes) / generations;
    figure.optimal = static_cast<double>(optimalBytes) / generations;
    return figure;
}

}  // namespace

std::vector<YardstickFigure> measureAgainstOptimal(int generations) {
    std::vector<YardstickFigure> figures;
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::palette256, ColourMode::direct}) {
        for (FieldSequence sequence : {FieldSequence::busy, FieldSequence::everyCell}) {
            figures.push_back(measure(mode, sequence, generations));
        }
    }
    return figures;
}

}  // namespace zentilo::bench
