/*
 * Draws a screen model through ncurses into a pseudo-terminal and counts the bytes that come out.
 * The constructor opens the pty, starts a thread that drains the master side into a counter, then
 * starts ncurses on the slave side and sets up its colour pairs. The draw methods put cells in the
 * ncurses window and end in one refresh, which sends the differences. The count is a running total
 * that includes start-up output, so the cost of one frame is the difference between two readings.
 */
#include "ncurses_replay.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace zentilo::bench {
namespace {

// Swaps bits 0 and 2, since the PC numbers blue 1 and red 4 and ANSI the reverse: 1 gives 4, 6
// gives 3.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Pair 0 is reserved by curses, so numbering starts at 1: text 7 on background 1 is pair 58, and
// text 15 on background 7 is 128.
short pairOf(const Cell& cell) { return static_cast<short>(1 + cell.text * 8 + cell.background); }

// xterm-256color with 24-bit colours in setaf and setab, as ncurses'
// xterm-direct describes it.
constexpr char kDirectEntry[] =
    "zentilo-bench-direct|xterm-256color with 24-bit colour,\n"
    "\tuse=xterm-256color, colors#0x1000000, pairs#0x10000, RGB,\n"
    "\tsetaf=\\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n"
    "\tsetab=\\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n";

std::string compileDirectEntry() {
    char dir[] = "/tmp/zentilo-bench-terminfo-XXXXXX";
    if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string source = std::string(dir) + "/direct.src";
    // The temporary stream closes at the end of this statement, so tic finds the whole source on
    // disk.
    std::ofstream(source) << kDirectEntry;
    // Without -x tic would drop RGB, which is an extended capability.
    const std::string command = "tic -x -o '" + std::string(dir) + "' '" + source + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("tic failed: " + command);
    return dir;
}

int colourOf(int pc, ColourMode mode) {
    switch (mode) {
        case ColourMode::palette256: return kPc256Colours[pc];
        case ColourMode::direct: return static_cast<int>(kPcRgbColours[pc]);
        // The low three bits are reordered and the bright bit kept: 12 becomes 1 + 8 = 9.
        default: return kAnsiOfPc[pc & 7] + (pc & 8);
    }
}

}  // namespace

NcursesReplay::NcursesReplay(ColourMode mode) {
    winsize size{};
    size.ws_col = kScreenColumns;
    size.ws_row = kScreenRows;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Raw output, as the program has it: no byte is added on the way.
    termios modes{};
    tcgetattr(slave_, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave_, TCSANOW, &modes);
    // Something must keep reading the master, or a full pty buffer would block ncurses in its
    // writes. The 20 ms poll timeout lets the loop notice stop_ when nothing arrives.
    reader_ = std::thread([this] {
        char buffer[65536];
        while (!stop_) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) continue;
            ssize_t count = read(master_, buffer, sizeof buffer);
            if (count > 0) received_ += static_cast<std::size_t>(count);
        }
    });
    std::setlocale(LC_ALL, "C.UTF-8");
    if (const char* before = std::getenv("TERM")) {
        savedTerm_ = before;
        hadTerm_ = true;
    }
    const char* term = "xterm-256color";
    if (mode == ColourMode::direct) {
        terminfoDir_ = compileDirectEntry();
        setenv("TERMINFO", terminfoDir_.c_str(), 1);
        term = "zentilo-bench-direct";
    }
    setenv("TERM", term, 1);
    // Each stream gets its own duplicate, so closing it leaves slave_ open.
    output_ = fdopen(dup(slave_), "w");
    input_ = fdopen(dup(slave_), "r");
    screen_ = newterm(term, output_, input_);
    if (screen_ == nullptr) throw std::runtime_error(std::string("ncurses has no ") + term);
    set_term(screen_);
    raw();
    noecho();
    nonl();
    // Turns off the check for pending input, which could cut a refresh short.
    typeahead(-1);
    start_color();
    for (int text = 0; text < 16; ++text) {
        for (int background = 0; background < 8; ++background) {
            Cell cell{' ', static_cast<std::uint8_t>(text), false, static_cast<std::uint8_t>(background)};
            init_extended_pair(pairOf(cell), colourOf(text, mode), colourOf(background, mode));
        }
    }
}

NcursesReplay::~NcursesReplay() {
    endwin();
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
    // The reader stops only after endwin and the closing flush, whose output it still has to
    // drain, and is joined before the descriptor it polls is closed.
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
    if (!terminfoDir_.empty()) {
        std::filesystem::remove_all(terminfoDir_);
        unsetenv("TERMINFO");
    }
    if (hadTerm_) {
        setenv("TERM", savedTerm_.c_str(), 1);
    } else {
        unsetenv("TERM");
    }
}

void NcursesReplay::putCell(const ScreenModel& model, int column, int row) {
    const Cell& cell = model.at(column, row);
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t shown;
    setcchar(&shown, glyph, cell.blink ? A_BLINK : A_NORMAL, pairOf(cell), nullptr);
    // The model counts from 1 and curses from 0, with the row first. This changes only the window;
    // bytes go out at the refresh.
    mvadd_wch(row - 1, column - 1, &shown);
}

void NcursesReplay::refreshAt(const ScreenModel& model) {
    move(model.cursorRow() - 1, model.cursorColumn() - 1);
    refresh();
    std::fflush(output_);
}

void NcursesReplay::drawWhole(const ScreenModel& model) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) putCell(model, column, row);
    }
    refreshAt(model);
}

// Other cells keep what the window already holds, so drawWhole has to come first.
void NcursesReplay::drawGeneration(const ScreenModel& model) {
    for (int column = 25; column <= 58; ++column) putCell(model, column, 24);  // the status line
    for (int column = 12; column <= 15; ++column) putCell(model, column, 24);  // the counter
    for (int column = 2; column <= 56; ++column) {
        for (int row = 4; row <= 21; ++row) putCell(model, column, row);
    }
    refreshAt(model);
}

std::size_t NcursesReplay::bytesSent() {
    // What ncurses wrote is all read once the pty holds nothing more.
    for (int quiet = 0; quiet < 5;) {
        int waiting = 0;
        ioctl(master_, FIONREAD, &waiting);
        // Any waiting byte restarts the count, so it takes five empty checks in a row, about 10
        // ms, to finish. The pauses also give the reader time to add bytes it has just taken out.
        quiet = waiting == 0 ? quiet + 1 : 0;
        usleep(2000);
    }
    return received_;
}

}  // namespace zentilo::bench
