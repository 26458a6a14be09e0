#pragma once
// The program's screens drawn through ncurses on an xterm-256color terminal
// of 80 x 25 (or its 24-bit form), counting the bytes ncurses sends: the
// yardstick for the renderer, in the colour mode the renderer uses. ncurses gets the same cells the program paints, in the order the
// program paints them, and refreshes once per generation as the program
// presents once per generation.
#include <atomic>
#include <cstddef>
#include <thread>

#include "console/screen_model.h"
#include "terminal/terminal_profile.h"

struct screen;  // ncurses' SCREEN

namespace zentilo::bench {

class NcursesReplay {
public:
    // The colour pairs in the mode: the terminal's own 16 colours, the PC
    // palette's nearest 256-colour entries, or the PC palette in 24-bit
    // colour (on an xterm-256color entry with 24-bit colours, compiled for
    // the run, as ncurses' xterm-direct has them).
    explicit NcursesReplay(ColourMode mode = ColourMode::sixteen);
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
    std::string terminfoDir_;
    // TERM as it was before ncurses was given its own; put back at the end.
    std::string savedTerm_;
    bool hadTerm_ = false;
};

}  // namespace zentilo::bench
