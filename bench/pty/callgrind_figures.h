#pragma once
// Instructions per generation of the loop command, counted by valgrind's
// callgrind, which gives the same count on every run where wall time does
// not. The tool runs itself under callgrind as the loop driver:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null
//       --toggle-collect='zentilo::runLoop*' zentilo_pty_bench loop-driver 2000
//
// and divides the instructions collected by the generations.
namespace zentilo::bench {

struct CallgrindFigures {
    int generations = 0;
    double loop = 0;    // the whole loop command
    double step = 0;    // nextGeneration: compute pass and painting into the model
    double render = 0;  // the renderer
};
CallgrindFigures measureInstructions(int generations);

// The loop command on the busy sequence for the given generations, its
// output through the program's renderer to /dev/null. Returns the exit status.
int runLoopDriver(int generations);

}  // namespace zentilo::bench
