/*
 * Draws a text progress bar over itself on one terminal line and estimates the time left from the
 * average speed so far. show may be called as often as the caller likes, since calls that come too
 * soon after a drawing do nothing. clear wipes the line and lets the next show draw at once.
 */
#include "explore/progress_bar.h"

#include <string>

namespace zentilo {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

}  // namespace

void formatDuration(char* text, std::size_t size, long seconds) {
    if (seconds >= 3600) {
        std::snprintf(text, size, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, size, "%ld:%02ld", seconds / 60, seconds % 60);
    }
}

ProgressBar::ProgressBar(std::FILE* terminal, std::size_t total)
    : terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::show(std::size_t done) {
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDrawn_ < kRedrawEvery) return;
    lastDrawn_ = now;
    drawn_ = true;
    const double part = total_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    // Rounded down: a quarter done gives 7 of 30 marks.
    const int filled = static_cast<int>(part * kBarWidth);
    std::string bar(filled, '#');
    bar.resize(kBarWidth, '.');
    char left[32] = "?";
    if (done > 0) {
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // With a quarter done after 10 seconds, 10 / 0.25 - 10 leaves 30; adding 0.5 rounds to the
        // nearest second.
        formatDuration(left, sizeof left, static_cast<long>(elapsed / part - elapsed + 0.5));
    }
    std::fprintf(terminal_, "\r[%s] %3d%%  %zu/%zu  %s left \033[K", bar.c_str(), static_cast<int>(part * 100), done,
                 total_, left);
    std::fflush(terminal_);
}

void ProgressBar::clear() {
    if (!drawn_) return;
    std::fputs("\r\033[K", terminal_);
    std::fflush(terminal_);
    drawn_ = false;
}

}  // namespace zentilo
