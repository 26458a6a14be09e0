#pragma once
// The renderer's bytes against the optimal stream (optimal_stream.h) for the
// same frames, in each colour mode, with both streams replayed in libvterm
// and checked against every frame.
#include <string>
#include <vector>

#include "field_sequences.h"
#include "terminal/terminal_profile.h"

namespace zentilo::bench {

struct YardstickFigure {
    ColourMode mode;
    FieldSequence sequence;
    double program = 0;  // bytes per generation
    double optimal = 0;
    int frames = 0;
    // Empty when both replays showed every frame; else the first fault.
    std::string programFault, optimalFault;
};
// Both sequences, generations each, as the program runs on xterm-256color
// (bce, ech, rep, hpa/vpa) in 16, 256 and 24-bit colours.
std::vector<YardstickFigure> measureAgainstOptimal(int generations);

}  // namespace zentilo::bench
