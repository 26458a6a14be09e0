#pragma once
// A program run in a pseudo-terminal, its output read through libvterm, so a
// test sees what a user of an xterm-like terminal would see: characters,
// colours, attributes, the cursor and the terminal's modes.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zentilo::e2e {

using std::chrono::milliseconds;

// How long a wait lasts when the test names no time: long enough for a loaded
// machine, short enough that a hung program fails the test rather than the run.
inline constexpr milliseconds kDefaultWait{5000};

struct PtyOptions {
    // argv[0] is the program's path; no PATH search is made.
    std::vector<std::string> argv;
    int columns = 80;
    int rows = 25;
    // Empty: the test's own working directory.
    std::filesystem::path workDir;
    // Added to, or replacing, the test's environment; a value of nullopt
    // removes the variable. TERM=xterm-256color and LC_ALL=C.UTF-8 are set
    // first, COLUMNS, LINES and COLORTERM are removed, so only the window
    // size tells the size and the colours do not depend on the test's
    // terminal.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // The pty's modes before the program starts; the kernel's defaults if unset.
    std::optional<termios> initialTermios;
    // How the terminal answers the program's questions: with libvterm's own
    // answers (device attributes; a blinking block for the cursor style, as
    // libvterm starts), with none at all, or with the given answer to the
    // question for the cursor style (DECRQSS SP q) in place of libvterm's.
    bool answerQueries = true;
    std::optional<std::string> cursorStyleAnswer;
    // Asked for DEC private mode 2026 (DECRQM), the terminal says it has
    // synchronized output (reset), as the terminals that have it do; else it
    // answers as libvterm does.
    bool synchronizedOutput = false;
    // The terminal takes the size XTWINOPS 8 (ESC [ 8 ; rows ; columns t)
    // asks for, pty and emulator both, as xterm's window does.
    bool honourResizeRequests = false;
    // SIGHUP blocked in the program, so that a terminal that goes away
    // reaches it only as the end of its input.
    bool blockHangUp = false;
};

// Colours as the terminal holds them: 0-255 for a palette index (0-15 the
// sixteen ANSI colours), or one of these markers.
inline constexpr int kDefaultForeground = -1;
inline constexpr int kDefaultBackground = -2;
inline constexpr int kRgbColour = -3;

// A colour the terminal holds as 24-bit RGB, in Cell's raw colours.
inline constexpr int kRgbFlag = 0x1000000;

struct Cell {
    std::string text;  // the cell's characters as UTF-8; " " for an erased cell
    // The sixteen ANSI colours as 0-15: a colour of the 256-colour set or a
    // 24-bit one that is exactly how the program sends a PC colour (PC brown
    // as 130 or #AA5500) counts as the ANSI colour of that PC colour, so the
    // checks read the same whichever way the program chose to send it.
    int foreground = kDefaultForeground;
    int background = kDefaultBackground;
    // The colours as the terminal holds them: a palette index, the markers
    // above, or kRgbFlag | 0xRRGGBB.
    int rawForeground = kDefaultForeground;
    int rawBackground = kDefaultBackground;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
};

// A raw colour (a palette index, a marker, or kRgbFlag | 0xRRGGBB) as Cell's
// foreground and background give it: the PC palette's entries as the ANSI
// colours of those PC colours.
int shownColour(int rawColour);

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // WEXITSTATUS when exited
    int signal = 0;       // WTERMSIG otherwise
    bool operator==(const ExitStatus&) const = default;
    std::string describe() const;
};

struct TerminalProps {
    std::string title;
    std::string iconName;
    bool cursorVisible = true;
    bool cursorBlink = false;
    bool altScreen = false;
    bool reverseVideo = false;
    int cursorShape = 0;
    int mouse = 0;
    // Every property change in order, as "name=value", for checks and messages.
    std::vector<std::string> log;
};

class PtyTerminal {
public:
    // Starts the program; throws std::runtime_error when the pty cannot be
    // made or the program cannot be executed.
    explicit PtyTerminal(PtyOptions options);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    pid_t pid() const { return pid_; }

    // Writes bytes to the program as a terminal would send them for the keys:
    // "\x1b[A" for Up, "\r" for Enter, "\x03" for Ctrl-C.
    void send(std::string_view bytes);

    // Reads what the program has written for up to the given time, returning
    // early once something was read and nothing more came at once. True when
    // anything was read.
    bool pump(milliseconds timeout);
    // Pumps until the predicate holds (checked after each read) or time runs
    // out; the predicate's last value.
    bool waitFor(const std::function<bool()>& predicate, milliseconds timeout = kDefaultWait);
    // Waits until the screen shows the text from (column, row) on.
    bool waitForText(int column, int row, std::string_view utf8Text, milliseconds timeout = kDefaultWait);
    // Pumps until the program has written nothing for the quiet time, so that
    // a test can see that nothing more follows. False when the output never
    // stopped within the timeout.
    bool settle(milliseconds quiet = milliseconds{150}, milliseconds timeout = kDefaultWait);

    // The cell at (column, row), both 1-based.
    Cell cell(int column, int row) const;
    // The characters of `length` cells from (column, row) on, as UTF-8.
    std::string text(int column, int row, int length) const;
    std::string rowText(int row) const { return text(1, row, columns_); }
    // The whole screen, one line per row, trailing blanks removed: for messages.
    std::string screenDump() const;
    // The colours and attributes the next character would be written with
    // (no text): the default colours once a program has reset them.
    Cell pen() const;
    // The cursor as (column, row), 1-based.
    std::pair<int, int> cursor() const;
    const TerminalProps& props() const { return props_; }

    std::size_t bytesWritten() const { return output_.size(); }
    const std::string& output() const { return output_; }

    // The terminal goes away: its side of the pty is closed. What the
    // program writes from then on is lost.
    void closeTerminal();
    // The sizes the terminal took when asked (honourResizeRequests), in order.
    const std::vector<std::pair<int, int>>& resizesDone() const { return resizesDone_; }

    // True until the program's end has been seen.
    bool running();
    // Waits for the program to end, reading its output meanwhile, and then
    // reads what is left up to end of file; nullopt if it is still running
    // after the timeout.
    std::optional<ExitStatus> waitExit(milliseconds timeout = kDefaultWait);

    // The pty's modes when the program was started and as they are now (read
    // from the master side, which reports the line discipline's settings).
    const termios& initialTermios() const { return initialTermios_; }
    termios currentTermios() const;

private:
    void spawn(const PtyOptions& options);
    void feed(const char* bytes, std::size_t length);
    // One read from the master: >0 bytes read, 0 nothing now, -1 end of output.
    long readOnce();
    bool pollReadable(milliseconds timeout) const;
    void drainAfterExit();
    bool reap(int waitFlags);
    // Acts on the requests in the output that came since the last look.
    void actOnRequests();
    void resize(int columns, int rows);
    friend struct VTermHooks;

    int columns_;
    int rows_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool outputEnded_ = false;
    std::optional<ExitStatus> exit_;
    termios initialTermios_{};
    std::string output_;
    std::size_t requestsSeen_ = 0;  // output_ looked at for requests up to here
    bool answerQueries_ = true;
    std::optional<std::string> cursorStyleAnswer_;
    bool synchronizedOutput_ = false;
    bool honourResizeRequests_ = false;
    std::vector<std::pair<int, int>> resizesDone_;
    TerminalProps props_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

// termios compared field by field (flags, control characters, speeds), with
// a readable account of the first differences for a failing test.
bool sameTermios(const termios& a, const termios& b);
std::string termiosDifference(const termios& expected, const termios& actual);

}  // namespace zentilo::e2e
