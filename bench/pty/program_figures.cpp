/*
 * Drives the real program through a pty with the keys a user would type and takes its figures from
 * outside, by the clock, the bytes read and the child's /proc counters. Each measurement starts
 * its own PtyChild and reads the first screen before sending keys, because the key sequences count
 * menu steps from where the menu opens. Rates come from counters read just before and just after a
 * timed stretch of reading. The loop measurements first write save files into the work directory
 * and have the program load them.
 */
#include "program_figures.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "pty_child.h"
#include "vterm_replay.h"
#include "sim/random_field.h"
#include "sim/world.h"

namespace zentilo::bench {
namespace {

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

std::string repeat(const char* key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes its own copy to sort. The picks are by index without interpolation: of 20 values the
// median is the one at index 10, the upper of the middle two, and p90 the one at index 18. No
// values give a Spread of zeros.
Spread spreadOf(std::vector<double> values) {
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    spread.samples = static_cast<int>(values.size());
    spread.median = values[values.size() / 2];
    spread.p90 = values[values.size() * 9 / 10];
    spread.min = values.front();
    spread.max = values.back();
    return spread;
}

// The program up and its first screen read.
void awaitFirstScreen(PtyChild& child) {
    std::string first = child.readUntilQuiet(300);
    if (first.find("Valikko") == std::string::npos) throw std::runtime_error("the program showed no menu");
}

void writeFile(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The busy sequence as a saved game: the first generator field, the limits
// 11 12 13 14, otherwise the defaults (delay 0), at generation 0.
void writeBusySave(const std::string& dir) {
    Game game;  // fresh, so the generator's sequence starts from its beginning
    generateRandomField(game);
    game.settings.limit1 = 11;
    game.settings.limit2 = 12;
    game.settings.limit3 = 13;
    game.settings.limit4 = 14;
    const unsigned char counter[2] = {0, 0};
    // The settings go out as the object's raw bytes, so the file suits a program that lays the
    // struct out as this build does.
    writeFile(dir + "/zensave.cnf", &game.settings, sizeof game.settings);
    writeFile(dir + "/zensave.fld", game.liveField.cells.data(), game.liveField.cells.size());
    writeFile(dir + "/zensave.gnr", counter, sizeof counter);
}

// One screen to idle on, with the keys that lead to it from the freshly opened menu.
struct Screen {
    const char* name;
    std::string keys;
    const char* text;  // a text it shows
};

}  // namespace

std::vector<IdleFigure> measureIdle(const std::string& binary, const std::string& workDir, double period) {
    const Screen screens[] = {
        {"menu", "", "Valikko"},
        {"editor", repeat(kDown, 5) + "\r", "EDITORI"},
        {"limits", repeat(kDown, 2) + "\r", "RAJAT"},
        {"delay", repeat(kDown, 3) + "\r", "PERUSVIIVE"},
        {"options", repeat(kDown, 4) + "\r", "REUNOJEN"},
        {"help viewer", repeat(kUp, 2) + "\r", "APUA!!!"},
        {"quit prompt", "\x1b", "LOPETETAANKO"},
    };
    std::vector<IdleFigure> figures;
    for (const Screen& screen : screens) {
        // A new child for each screen, so that the arrows are counted from the menu's starting
        // item and nothing carries over from the screen before.
        PtyChild child(binary, workDir);
        awaitFirstScreen(child);
        child.send(screen.keys);
        std::string shown = child.readUntilQuiet(500);
        IdleFigure figure;
        figure.screen = screen.name;
        // The menu needs no keys and its text was already read by awaitFirstScreen, so it counts
        // as reached. Another screen that fails the test is still measured, with reached left
        // false.
        figure.reached = screen.keys.empty() || shown.find(screen.text) != std::string::npos;
        std::int64_t cpuBefore = child.cpuNanoseconds();
        long switchesBefore = child.voluntarySwitches();
        auto start = Clock::now();
        figure.bytesWritten = child.drainFor(static_cast<int>(period * 1000));
        double elapsed = seconds(Clock::now() - start);
        // Nanoseconds over 1e9 are CPU seconds: 20,000,000 ns used in 2 s of waiting give 1
        // percent.
        figure.cpuPercent = 100.0 * static_cast<double>(child.cpuNanoseconds() - cpuBefore) / 1e9 / elapsed;
        figure.wakeupsPerSecond = static_cast<double>(child.voluntarySwitches() - switchesBefore) / elapsed;
        figures.push_back(figure);
    }
    return figures;
}

Spread measureKeyLatency(const std::string& binary, const std::string& workDir, int samples) {
    PtyChild child(binary, workDir);
    awaitFirstScreen(child);
    std::vector<double> latencies;
    for (int i = 0; i < samples; ++i) {
        auto sent = Clock::now();
        // Down and Up alternate, so the menu only goes back and forth between two neighbouring
        // items however many samples are taken.
        child.send(i % 2 == 0 ? kDown : kUp);
        auto answered = child.waitForOutput(2000);
        // An empty time point is how waitForOutput reports that nothing came within its limit.
        if (answered == Clock::time_point{}) throw std::runtime_error("the menu did not answer a key");
        latencies.push_back(milliseconds(answered - sent));
        // The rest of the answer is read away, or the next wait would take it for the answer to
        // the next key.
        child.readUntilQuiet(10);
    }
    return spreadOf(latencies);
}

Spread measureStart(const std::string& binary, const std::string& workDir, int runs, std::size_t* firstScreenBytes,
                    bool answering) {
    // An untimed run first learns how many bytes the first screen has. The timed runs can then
    // stop at that byte count; waiting for quiet would add the quiet time itself to each figure.
    std::size_t expected = 0;
    {
        PtyChild child(binary, workDir);
        awaitFirstScreen(child);
        expected = child.totalRead();
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        PtyChild child(binary, workDir);
        // Has to come before the first read, since the answers are sent from within the reading.
        child.setAnswering(answering);
        if (!child.readUntilTotal(expected, 2000)) throw std::runtime_error("the first screen did not come");
        times.push_back(milliseconds(Clock::now() - child.started()));
    }
    if (firstScreenBytes != nullptr) *firstScreenBytes = expected;
    return spreadOf(times);
}

LoopFigure measureLoop(const std::string& binary, const std::string& workDir, double period) {
    // The files must be in place before the load command is sent.
    writeBusySave(workDir);
    PtyChild child(binary, workDir);
    awaitFirstScreen(child);
    // The menu wraps round: three Ups from item 1 pass 11 and 10 and stop at 9, and the four Downs
    // after the load go by 10, 11 and 1 to item 2.
    child.send(repeat(kUp, 3) + "\r");  // item 9, the load command
    child.readUntilQuiet(300);
    child.send(repeat(kDown, 4) + "\r");  // item 2, the loop command
    child.drainFor(300);
    LoopFigure figure;
    long writesBefore = child.writeCalls();
    std::size_t bytesBefore = child.totalRead();
    std::int64_t cpuBefore = child.cpuNanoseconds();
    auto start = Clock::now();
    child.drainFor(static_cast<int>(period * 1000));
    double elapsed = seconds(Clock::now() - start);
    // One write per frame.
    double frames = static_cast<double>(child.writeCalls() - writesBefore);
    figure.framesPerSecond = frames / elapsed;
    figure.bytesPerFrame = static_cast<double>(child.totalRead() - bytesBefore) / frames;
    figure.cpuPercent = 100.0 * static_cast<double>(child.cpuNanoseconds() - cpuBefore) / 1e9 / elapsed;
    child.send(" ");
    child.readUntilQuiet(200);
    // Read before finish(), because the /proc entry is gone once the child has been reaped.
    figure.peakResidentKb = child.peakResidentKb();
    figure.maxResidentKb = child.finish().ru_maxrss;
    return figure;
}

// Plays the slow link in one thread: the program's output is appended to `link`, and the bytes
// from `head` on are handed to the far terminal at the link's rate. What lies between `head` and
// the end is in transit, and the lag is mostly the time this backlog takes to drain after the key.
StopLag measureStopLag(const std::string& binary, const std::string& workDir, double loopSeconds) {
    constexpr std::size_t kLinkBuffer = 2 << 20;
    constexpr double kLinkBytesPerSecond = 1 << 20;
    writeBusySave(workDir);
    PtyChild child(binary, workDir);
    VtermReplay far;  // the terminal at the link's far end
    std::string before = child.readUntilQuiet(300);
    child.send(repeat(kUp, 3) + "\r");  // the load command
    before += child.readUntilQuiet(300);
    far.feed(before);
    child.send(repeat(kDown, 4) + "\r");  // the loop command
    StopLag lag;
    std::string link;
    std::size_t head = 0;
    double credit = 0;
    const auto start = Clock::now();
    auto last = start;
    Clock::time_point keySent{};
    for (;;) {
        const auto now = Clock::now();
        if (keySent == Clock::time_point{} && seconds(now - start) >= loopSeconds) {
            child.send(" ");
            keySent = now;
            lag.bytesBehind = link.size() - head;
        }
        // Gives up a minute after the key, with reached false and the backlog still reported.
        if (keySent != Clock::time_point{} && seconds(now - keySent) > 60) return lag;
        // The link reads from the program only while its buffer has room.
        if (link.size() - head < kLinkBuffer) {
            child.readSome(1, link);
        } else {
            // With the buffer full the program is not read, so its writes come to block on the
            // full pty; the sleep keeps this loop from spinning meanwhile.
            usleep(1000);
        }
        // Credit is the number of bytes the elapsed time pays for. One millisecond earns 1048.576:
        // 1048 bytes are carried and the fraction stays for the next round. An empty link drops
        // its credit, so idle time cannot be saved up for a burst above the rate.
        credit += seconds(now - last) * kLinkBytesPerSecond;
        last = now;
        const std::size_t held = link.size() - head;
        const std::size_t carried = std::min(held, static_cast<std::size_t>(credit));
        credit = held == 0 ? 0 : credit - static_cast<double>(carried);
        if (carried > 0) {
            far.feed(std::string_view(link).substr(head, carried));
            head += carried;
            // Looked for only after the key, as the menu was also on the far screen before the
            // loop started.
            if (keySent != Clock::time_point{} && far.textAt(25, 24, 7) == "Valikko") {
                lag.reached = true;
                lag.milliseconds = milliseconds(Clock::now() - keySent);
                return lag;
            }
        }
        // Carried bytes are cut off only once they exceed 2 MB, since each erase moves all the
        // bytes behind them.
        if (head > kLinkBuffer) {
            link.erase(0, head);
            head = 0;
        }
    }
}

// The first element covers the arrows' answer and the first page, and each further one the bytes
// of one turn, so the result has turns + 1 elements.
std::vector<std::size_t> measureHelpInPty(const std::string& binary, const std::string& helpDir, int turns,
                                          long* peakResidentKb) {
    PtyChild child(binary, helpDir);
    awaitFirstScreen(child);
    child.send(repeat(kUp, 2) + "\r");
    std::vector<std::size_t> sent;
    // The menu's answer to the arrows and the first page come together.
    std::size_t before = child.totalRead();
    if (child.readUntilQuiet(300).find("APUA!!!") == std::string::npos) {
        throw std::runtime_error("the help viewer did not open");
    }
    sent.push_back(child.totalRead() - before);
    for (int i = 0; i < turns; ++i) {
        before = child.totalRead();
        child.send(" ");
        child.readUntilQuiet(100);
        sent.push_back(child.totalRead() - before);
    }
    if (peakResidentKb != nullptr) *peakResidentKb = child.peakResidentKb();
    return sent;
}

}  // namespace zentilo::bench
