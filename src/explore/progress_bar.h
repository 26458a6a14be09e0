#pragma once
// A one-line progress bar with the time left, redrawn in place on a
// terminal's standard error. It draws at most a few times a second, and
// leaves the line blank when it is done so that nothing of it stays.
#include <chrono>
#include <cstddef>
#include <cstdio>

namespace zentilo {

class ProgressBar {
public:
    ProgressBar(std::FILE* terminal, std::size_t total);
    void show(std::size_t done);
    void clear();

private:
    std::FILE* terminal_;
    std::size_t total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawn_ = false;
};

// "1:05" or "1:02:03".
void formatDuration(char* text, std::size_t size, long seconds);

}  // namespace zentilo
