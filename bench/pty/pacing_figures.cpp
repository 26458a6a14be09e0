/*
 * Times the loop from two processes at once: the child counts generations inside the loop, while
 * the parent counts write calls and bytes at the other end of the pty. measurePacedLoop starts its
 * own executable again with the argument paced-loop-driver and a temporary file's name. The
 * child's side is runPacedLoopDriver, which writes its count and seconds to that file once a key
 * has stopped the loop, so the parent waits for the child to end before reading it.
 */
#include "pacing_figures.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "commands/loop.h"
#include "console/console.h"
#include "field_sequences.h"
#include "pty_child.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_session.h"

namespace zentilo::bench {
namespace {

// The program's terminal device, counting the loop's looks at the keyboard:
// one per generation, and one more for the key that stops it.
class GenerationCounter : public TerminalDevice {
public:
    using TerminalDevice::TerminalDevice;
    bool keyWaiting() override {
        ++looks_;
        return TerminalDevice::keyWaiting();
    }
    // The look that finds the stopping key makes no generation, so 101 looks mean 100 generations.
    long generations() const { return looks_ - 1; }

private:
    long looks_ = 0;
};

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int runPacedLoopDriver(const std::string& resultFile) {
    const TerminalProfile profile = profileFromEnvironment(PaletteChoice::pc);
    TerminalContext context;
    TerminalSession session(context, profile);
    GenerationCounter device(profile, context, &session);
    Console console(device);
    Game game = startSequence(console, FieldSequence::busy);
    const auto start = Clock::now();
    runLoop(game, console);
    // Taken before the flush, which keeps the sending of the last output out of the loop's time.
    const double seconds = secondsOf(Clock::now() - start);
    console.flush();
    std::ofstream(resultFile) << device.generations() << ' ' << seconds << '\n';
    return 0;
}

PacingFigure measurePacedLoop(double seconds) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char name[] = "/tmp/zentilo-paced-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    const std::string result = name;
    PtyChild child(self, "", 80, 25, {"paced-loop-driver", result});
    // Start-up is read away first; the figures are differences from the counters taken after it.
    child.drainFor(300);
    const long writesBefore = child.writeCalls();
    const std::size_t bytesBefore = child.totalRead();
    const auto start = Clock::now();
    child.drainFor(static_cast<int>(seconds * 1000));
    const double elapsed = secondsOf(Clock::now() - start);
    PacingFigure figure;
    figure.framesPerSecond = static_cast<double>(child.writeCalls() - writesBefore) / elapsed;
    figure.bytesPerSecond = static_cast<double>(child.totalRead() - bytesBefore) / elapsed;
    child.send(" ");
    // Reading goes on during the wait, as a child blocked on a full pty would never get to write
    // its file.
    for (int waited = 0; waited < 3000 && !child.ended(); waited += 10) child.drainFor(10);
    long generations = 0;
    double loopSeconds = 0;
    std::ifstream(result) >> generations >> loopSeconds;
    std::filesystem::remove(result);
    // Both numbers are 0 when the file holds none, and the check also guards the division below.
    if (loopSeconds <= 0) throw std::runtime_error("the paced loop driver gave no count");
    figure.generationsPerSecond = static_cast<double>(generations) / loopSeconds;
    return figure;
}

}  // namespace zentilo::bench
