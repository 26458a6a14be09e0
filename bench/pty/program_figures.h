#pragma once
// Figures of the real binary run in a pseudo-terminal: idle CPU, key latency,
// start-up, the loop's throughput, peak memory and the help page turns.
#include <cstddef>
#include <string>
#include <vector>

namespace zentilo::bench {

struct IdleFigure {
    std::string screen;
    bool reached = false;       // its text was seen on the terminal
    double cpuPercent = 0;      // of one core, user and system time
    double wakeupsPerSecond = 0;
    std::size_t bytesWritten = 0;
};
std::vector<IdleFigure> measureIdle(const std::string& binary, const std::string& workDir, double seconds);

struct Spread {
    int samples = 0;
    double median = 0, p90 = 0, min = 0, max = 0;  // milliseconds
};
// From an arrow key's bytes written to the terminal to the first byte of
// the menu's answer.
Spread measureKeyLatency(const std::string& binary, const std::string& workDir, int samples);
// From the fork to the last byte of the first screen, on a terminal that
// answers the program's questions at once, or on one that answers none.
Spread measureStart(const std::string& binary, const std::string& workDir, int runs, std::size_t* firstScreenBytes,
                    bool answering = true);

struct LoopFigure {
    double framesPerSecond = 0;  // write calls: one per frame
    double bytesPerFrame = 0;
    double cpuPercent = 0;
    long peakResidentKb = 0;  // VmHWM after the loop
    long maxResidentKb = 0;   // getrusage's ru_maxrss at the end
};
// The busy sequence in the loop command with delay 0, read as fast as the
// program writes (its generations a second: measurePacedLoop). The field and the limits come in through the program's
// own load command, from save files written into workDir.
LoopFigure measureLoop(const std::string& binary, const std::string& workDir, double seconds);

// The loop command at delay 0 seen through a link that buffers 2 MB and
// carries 1 MB a second (an ssh connection's buffers and bandwidth): from
// the stopping key, typed after the loop ran for loopSeconds, to the menu's
// "Valikko" arriving on the far side.
struct StopLag {
    bool reached = false;
    double milliseconds = 0;
    std::size_t bytesBehind = 0;  // held in the link when the key went
};
StopLag measureStopLag(const std::string& binary, const std::string& workDir, double loopSeconds);

// The help viewer's turns as the terminal receives them: the bytes of the
// first page, then of each turn.
std::vector<std::size_t> measureHelpInPty(const std::string& binary, const std::string& helpDir, int turns,
                                          long* peakResidentKb);

}  // namespace zentilo::bench
