#pragma once
// The program's screens drawn through ncurses on an xterm-256color terminal
// of 80 x 25, counting the bytes ncurses sends: the yardstick for the
// renderer. ncurses gets the same cells the program paints, in the order the
// program paints them, and refreshes once per generation as the program
// presents once per generation.
#include <atomic>
#include <cstddef>
#include <thread>

#include "console/screen_model.h"

struct screen;  // ncurses' SCREEN

namespace zentilo::bench {

class NcursesReplay {
public:
    NcursesReplay();
    ~NcursesReplay();
    NcursesReplay(const NcursesReplay&) = delete;
    NcursesReplay& operator=(const NcursesReplay&) = delete;

    // Every cell of the model, then a refresh: the first screen.
    void drawWhole(const ScreenModel& model);
    // What one generation step paints (the status line, the counter, then
    // the field cell by cell, column by column), then a refresh.
    void drawGeneration(const ScreenModel& model);
    // The bytes ncurses has sent so far. Waits until the terminal has passed
    // on everything written.
    std::size_t bytesSent();

private:
    void putCell(const ScreenModel& model, int column, int row);
    void refreshAt(const ScreenModel& model);

    int master_ = -1;
    int slave_ = -1;
    std::FILE* output_ = nullptr;
    std::FILE* input_ = nullptr;
    ::screen* screen_ = nullptr;
    std::atomic<std::size_t> received_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::size_t written_ = 0;
};

}  // namespace zentilo::bench
