// The loop command at delay 0 makes generations far faster than a terminal
// shows them: the program sends at most one frame per 1/60 s, and when the
// loop stops the terminal shows exactly the generation the game stopped at.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The write calls the process has made (syscw of /proc/PID/io): one per
// frame it sends.
long writeCalls(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = -1;
    while (in >> key >> value) {
        if (key == "syscw:") return value;
    }
    return -1;
}

int levelColour(int level) {
    const int colours[] = {pc::blue, pc::darkGrey, pc::lightGrey, pc::white, pc::lightCyan};
    return colours[level - 1];
}

std::string repeated(const char* key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

class e2eLoopPacing : public ZentiloE2eTest {};

TEST_F(e2eLoopPacing, FramesComeAtMostSixtyASecondAndTheLastShowsTheGenerationStoppedAt) {
    ASSERT_TRUE(startAtMenu());
    // The generator's field (item 7), then the loop (item 2) at delay 0.
    term->send(repeated(keys::down, 6));
    ASSERT_TRUE(waitForMenuAt(7));
    term->send(keys::enter);
    ASSERT_TRUE(waitForMenuAt(7));
    term->send(repeated(keys::up, 5));
    ASSERT_TRUE(waitForMenuAt(2));
    const long writesBefore = writeCalls(term->pid());
    ASSERT_GE(writesBefore, 0);
    const auto start = Clock::now();
    term->send(keys::enter);
    term->waitFor([] { return false; }, milliseconds{1500});
    term->send(" ");
    ASSERT_TRUE(term->waitForText(25, 24, "Valikko")) << term->screenDump();
    ASSERT_TRUE(term->settle());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long frames = writeCalls(term->pid()) - writesBefore;
    // One frame per 1/60 s, the stop's and the menu's frames besides.
    EXPECT_LE(frames, static_cast<long>(60 * seconds) + 3) << frames << " frames in " << seconds << " s";
    EXPECT_NE(term->text(12, 24, 4), "0000") << "the loop did not step";

    // What the terminal shows now, and then the game the quit saves.
    std::vector<Cell> shown;
    for (int column = 2; column <= 56; ++column) {
        for (int row = 4; row <= 21; ++row) shown.push_back(term->cell(column, row));
    }
    const std::string counter = term->text(12, 24, 4);
    quit();
    ASSERT_TRUE(term->waitExit().has_value());
    const std::string field = workDir.readFile("zensave.fld");
    const std::string generation = workDir.readFile("zensave.gnr");
    ASSERT_EQ(field.size(), 990u);
    ASSERT_EQ(generation.size(), 2u);
    const int saved = static_cast<unsigned char>(generation[0]) | static_cast<unsigned char>(generation[1]) << 8;
    EXPECT_EQ(std::stoi(counter), saved);
    // The save's cells are column by column, each top down, as shown here.
    for (std::size_t i = 0; i < field.size(); ++i) {
        const int level = field[i];
        ASSERT_TRUE(level >= 1 && level <= 5) << "cell " << i;
        const Cell& cell = shown[i];
        const int wanted = ansiFromPc(levelColour(level));
        const bool blank = cell.text == " " || cell.foreground == cell.background;
        const bool same = cell.background == ansiFromPc(pc::blue) &&
                          (level == 1 ? blank : cell.text == "@" && cell.foreground == wanted);
        EXPECT_TRUE(same) << "column " << 2 + i / 18 << ", row " << 4 + i % 18 << ": level " << level
                          << " shown as \"" << cell.text << "\" in " << describeColour(cell.foreground);
        if (!same) break;
    }
}

}  // namespace
}  // namespace zentilo::e2e
