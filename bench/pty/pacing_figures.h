#pragma once
// The loop command at delay 0 on the program's own terminal device in a
// pseudo-terminal: how many generations it makes and how many frames and
// bytes it sends for them.
#include <string>

namespace zentilo::bench {

struct PacingFigure {
    double generationsPerSecond = 0;
    double framesPerSecond = 0;  // write calls: one per frame
    double bytesPerSecond = 0;
};
// Runs this tool as the paced loop driver in a pty for the given time and
// reads the pty as fast as it writes.
PacingFigure measurePacedLoop(double seconds);

// The driver: the busy sequence in the loop command on the terminal device
// the program uses, until a key; writes the generations made and the
// seconds they took to the file.
int runPacedLoopDriver(const std::string& resultFile);

}  // namespace zentilo::bench
