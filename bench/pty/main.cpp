// zentilo_pty_bench: the terminal-side figures of the program, each printed
// by one command. A measurement, not a test: it checks no target.
//
//   zentilo_pty_bench [--binary PATH] [--seconds S] [--samples N] COMMAND
//
//   bytes      bytes per generation of the busy and every-cell sequences,
//              this program's renderer side by side with ncurses
//   colours    the same in each colour mode (16, 256, 24-bit) on
//              xterm-256color, with ncurses in the same mode; and the time
//              of the start-up's terminfo look-up
//   help       the help viewer's page turns against each page's text
//   idle       CPU and wake-ups while the menu, the tool screens and the
//              quit prompt wait for a key
//   latency    arrow key in the menu to the first byte of the answer
//   start      start-up to the last byte of the first screen
//   optimal    bytes per generation against the optimal stream, in each
//              colour mode, busy and every cell; both streams replayed in
//              libvterm and checked against every frame
//   loop       the loop command on the busy sequence with delay 0, read as
//              fast as it writes; peak memory afterwards
//   pacing     the loop at delay 0 on the program's terminal device:
//              generations, frames and bytes a second; and the real binary's
//              lag from the stopping key to the menu through a link that
//              buffers 2 MB and carries 1 MB/s
//   callgrind  instructions per generation of the loop (runs valgrind)
//   all        every command above but callgrind
//
// The binary is the program built beside this tool unless --binary says
// otherwise; its folder must hold zentilo.txt (the build copies it there).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "byte_figures.h"
#include "colour_figures.h"
#include "callgrind_figures.h"
#include "pacing_figures.h"
#include "program_figures.h"
#include "yardstick_figures.h"

namespace {

using namespace zentilo::bench;

struct Options {
    std::string binary = ZENTILO_BINARY;
    double seconds = 3;
    int samples = 200;
};

// A fresh folder for the program's files, removed at the end.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/zentilo-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) std::perror("mkdtemp");
        path_ = name;
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string binaryFolder(const Options& options) {
    return std::filesystem::absolute(options.binary).parent_path().string();
}

void printBytes(const Options&) {
    std::printf("Bytes per generation (in-process; 80 x 25, TERM=xterm-256color for ncurses)\n");
    // The busy sequence changes most in its first generations.
    const std::pair<FieldSequence, int> runs[] = {
        {FieldSequence::busy, 20}, {FieldSequence::busy, 200}, {FieldSequence::everyCell, 200}};
    for (auto [sequence, generations] : runs) {
        SequenceBytes b = measureSequenceBytes(sequence, generations);
        std::printf("  %s, %d generations, %.0f %% of the cells change:\n", std::string(sequenceName(sequence)).c_str(),
                    b.generations, 100 * b.changedShare);
        std::printf("    program %.0f B, ncurses %.0f B, ratio %.2f\n", b.program, b.ncurses, b.program / b.ncurses);
    }
}

const char* colourModeName(zentilo::ColourMode mode) {
    switch (mode) {
        case zentilo::ColourMode::eight: return "8 colours";
        case zentilo::ColourMode::sixteen: return "16 colours";
        case zentilo::ColourMode::palette256: return "256 colours";
        case zentilo::ColourMode::direct: return "24-bit";
        case zentilo::ColourMode::monochrome: return "monochrome";
    }
    return "?";
}

void printColours(const Options& options) {
    const char* term = std::getenv("TERM");
    std::printf("Terminal profile look-up (terminfo, colours, glyphs; TERM=%s): median %.1f us of %d\n",
                term != nullptr ? term : "(unset)", measureProfileLookupMicros(options.samples), options.samples);
    std::printf("Bytes per generation by colour mode (in-process, xterm-256color with REP; 200 generations)\n");
    for (const ModeBytes& b : measureColourModes(200)) {
        const char* mode = b.mode == zentilo::ColourMode::sixteen      ? "16 colours"
                           : b.mode == zentilo::ColourMode::palette256 ? "256 colours"
                                                                       : "24-bit";
        std::printf("  %-11s %-10s program %6.0f B, ncurses %6.0f B, ratio %.2f\n", mode,
                    std::string(sequenceName(b.sequence)).c_str(), b.program, b.ncurses, b.program / b.ncurses);
    }
    std::printf("Bytes per generation by terminfo entry (in-process, as the program sets up each; 200 generations)\n");
    for (const EntryBytes& b : measureEntries(200)) {
        std::printf("  %-14s %-12s %-10s program %6.0f B\n", b.entry, colourModeName(b.mode),
                    std::string(sequenceName(b.sequence)).c_str(), b.program);
    }
}

void printOptimal(const Options&) {
    constexpr int kGenerations = 150;
    std::printf("Bytes per generation against the optimal stream (in-process, xterm-256color with REP; %d "
                "generations)\n", kGenerations);
    std::printf("  %-11s %-6s %9s %9s %6s  replayed in libvterm\n", "mode", "frames", "program", "optimal", "ratio");
    for (const YardstickFigure& f : measureAgainstOptimal(kGenerations)) {
        const bool busy = f.sequence == FieldSequence::busy;
        std::string check = f.programFault.empty() && f.optimalFault.empty()
                                ? "every frame as the screen"
                                : "FAULT: program " + f.programFault + "; optimal " + f.optimalFault;
        std::printf("  %-11s %-6s %7.0f B %7.0f B %6.3f  %s\n", colourModeName(f.mode), busy ? "busy" : "every",
                    f.program, f.optimal, f.program / f.optimal, check.c_str());
    }
}

void printHelp(const Options& options) {
    HelpPages pages = measureHelpPages(binaryFolder(options));
    std::printf("Help page turns (in-process renderer): first page %zu B\n", pages.firstPage);
    double worst = 0;
    for (std::size_t i = 0; i < pages.turns.size(); ++i) {
        const PageTurn& turn = pages.turns[i];
        double ratio = static_cast<double>(turn.sent) / static_cast<double>(turn.pageText);
        worst = std::max(worst, ratio);
        std::printf("  turn to page %zu: %zu B sent for %zu B of text, %.2f x\n", i + 2, turn.sent, turn.pageText,
                    ratio);
    }
    std::printf("  worst %.2f x\n", worst);
    long peak = 0;
    std::vector<std::size_t> pty = measureHelpInPty(options.binary, binaryFolder(options),
                                                    static_cast<int>(pages.turns.size()), &peak);
    std::printf("Help page turns through the pty:");
    for (std::size_t bytes : pty) std::printf(" %zu", bytes);
    std::printf(" B (first: the menu's answer and the first page); VmHWM %ld KiB\n", peak);
}

void printIdle(const Options& options) {
    std::printf("Idle, %.0f s each (CPU from /proc/PID/schedstat):\n", options.seconds);
    for (const IdleFigure& f : measureIdle(options.binary, binaryFolder(options), options.seconds)) {
        std::printf("  %-12s %s CPU %.3f %%, %.1f wake-ups/s, %zu B written\n", f.screen.c_str(),
                    f.reached ? "" : "(NOT REACHED)", f.cpuPercent, f.wakeupsPerSecond, f.bytesWritten);
    }
}

void printLatency(const Options& options) {
    Spread s = measureKeyLatency(options.binary, binaryFolder(options), options.samples);
    std::printf("Key latency, menu arrows, %d keys: median %.3f ms, p90 %.3f ms, min %.3f ms, max %.3f ms\n",
                s.samples, s.median, s.p90, s.min, s.max);
}

void printStart(const Options& options) {
    std::size_t bytes = 0;
    Spread s = measureStart(options.binary, binaryFolder(options), 30, &bytes);
    std::printf("Start-up to a complete first screen (%zu B), %d runs: median %.2f ms, min %.2f ms, max %.2f ms\n",
                bytes, s.samples, s.median, s.min, s.max);
    Spread silent = measureStart(options.binary, binaryFolder(options), 30, nullptr, false);
    std::printf("  on a terminal that answers no question: median %.2f ms, min %.2f ms, max %.2f ms\n",
                silent.median, silent.min, silent.max);
}

void printLoop(const Options& options) {
    TempDir dir;
    LoopFigure f = measureLoop(options.binary, dir.path(), options.seconds);
    std::printf("Loop, busy sequence, delay 0, %.0f s: %.1f frames/s, %.0f B/frame, program CPU %.0f %%\n",
                options.seconds, f.framesPerSecond, f.bytesPerFrame, f.cpuPercent);
    std::printf("Peak memory after the loop: VmHWM %ld KiB, ru_maxrss %ld KiB\n", f.peakResidentKb, f.maxResidentKb);
}

void printPacing(const Options& options) {
    PacingFigure f = measurePacedLoop(options.seconds);
    std::printf("Loop at delay 0 on the terminal device, %.0f s: %.0f generations/s, %.1f frames/s, %.0f B/s "
                "(%.0f B a frame)\n", options.seconds, f.generationsPerSecond, f.framesPerSecond, f.bytesPerSecond,
                f.framesPerSecond > 0 ? f.bytesPerSecond / f.framesPerSecond : 0.0);
    TempDir dir;
    StopLag lag = measureStopLag(options.binary, dir.path(), options.seconds);
    if (lag.reached) {
        std::printf("Stop lag through a link of 2 MB at 1 MB/s: %.1f ms (%zu B in the link at the key)\n",
                    lag.milliseconds, lag.bytesBehind);
    } else {
        std::printf("Stop lag through a link of 2 MB at 1 MB/s: the menu did not come within 60 s\n");
    }
}

void printCallgrind(const Options&) {
    CallgrindFigures f = measureInstructions(2000);
    std::printf("Instructions per generation (callgrind, %d generations of the busy sequence):\n", f.generations);
    std::printf("  loop command %.0f, of which the generation step %.0f (compute and paint) and the renderer %.0f\n",
                f.loop, f.step, f.render);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string command;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--binary" && i + 1 < argc) {
            options.binary = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--samples" && i + 1 < argc) {
            options.samples = std::atoi(argv[++i]);
        } else if (arg == "paced-loop-driver" && i + 1 < argc) {
            return runPacedLoopDriver(argv[++i]);
        } else if (arg == "loop-driver" && i + 1 < argc) {
            return runLoopDriver(std::atoi(argv[++i]));
        } else {
            command = arg;
        }
    }
    const std::map<std::string, std::function<void(const Options&)>> commands = {
        {"bytes", printBytes}, {"colours", printColours}, {"help", printHelp},   {"idle", printIdle},         {"latency", printLatency},
        {"start", printStart}, {"loop", printLoop},   {"callgrind", printCallgrind}, {"optimal", printOptimal}, {"pacing", printPacing},
    };
    try {
        if (command == "all") {
            for (const char* name : {"bytes", "colours", "optimal", "help", "idle", "latency", "start", "loop", "pacing"}) commands.at(name)(options);
            return 0;
        }
        auto found = commands.find(command);
        if (found == commands.end()) {
            std::fprintf(stderr, "usage: %s [--binary PATH] [--seconds S] [--samples N] "
                                 "bytes|colours|optimal|help|idle|latency|start|loop|pacing|callgrind|all\n", argv[0]);
            return 2;
        }
        found->second(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentilo_pty_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
