/*
 * Runs a program on a pseudo-terminal and plays the terminal for it. Bytes read from the master
 * side pass through feed into a libvterm screen, which tests query by cell, and libvterm's answers
 * are written back as the program's input. No thread reads in the background: the screen follows
 * the program as pump is called, so the waits, and a send that stalls, all go through it.
 * outputEnded_ records that no more output can come, and exit_ keeps the collected status so that
 * the process is waited for successfully just once.
 */
#include "e2e/pty_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zentilo::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as no time limit. A last fraction of a
// millisecond is cut to zero too, which makes for a poll without waiting.
milliseconds remaining(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : milliseconds{0};
}

// The default argument reads errno at the call, so a caller with clean-up to do first must save
// errno and pass it, as spawn does when forkpty fails.
std::runtime_error systemError(const std::string& what, int error = errno) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// Encodes one code point, taking six bits for each continuation byte: U+2592 becomes E2 96 92.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The default tests must come first: in libvterm the default mark is a flag beside the colour's
// indexed or RGB type, so a default colour would also pass as one of those. kRgbFlag keeps a
// 24-bit value apart from a palette index.
int rawColour(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour)) return kDefaultForeground;
    if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kDefaultBackground;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return kRgbFlag | colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

// The PC palette, by PC number, as the 256-colour set's nearest entries and
// in 24-bit colour, and each PC colour's ANSI index.
constexpr int kPc256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// PC numbers have blue in bit 0 and red in bit 2, ANSI numbers the reverse, so 1 and 4 swap, as do
// 3 and 6.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Brings the 256-colour and 24-bit forms of a PC colour to one number, so that a test need not
// know which the program chose. Index 63 and RGB 5555FF both match entry 9 and give 4 + 8 = 12.
// Other indexes from 16 to 255 stay as they are, other RGB values all become kRgbColour, and 0 to
// 15 pass through.
int colourIndex(int raw) {
    for (int pc = 0; pc < 16; ++pc) {
        if (raw == kPc256[pc] || raw == (kRgbFlag | kPcRgb[pc])) return kAnsiOfPc[pc & 7] + (pc & 8);
    }
    if (raw >= 16 && raw <= 255) return raw;
    return raw >= kRgbFlag ? kRgbColour : raw;
}

int colourIndex(const VTermColor& colour) { return colourIndex(rawColour(colour)); }

}  // namespace

int shownColour(int raw) { return colourIndex(raw); }

namespace {

// The environment the program gets: the test's own, with TERM fixed, the
// size variables removed and the test's changes applied.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        // Split at the first equals sign, so a value may contain more of them.
        auto eq = text.find('=');
        if (eq == std::string_view::npos) continue;
        vars[std::string(text.substr(0, eq))] = std::string(text.substr(eq + 1));
    }
    vars["TERM"] = "xterm-256color";
    vars["LC_ALL"] = "C.UTF-8";
    vars.erase("COLUMNS");
    vars.erase("LINES");
    vars.erase("COLORTERM");
    // Applied last, so a test can replace TERM or LC_ALL or bring back a variable erased above. An
    // entry without a value removes the variable, while an empty string sets it to empty.
    for (const auto& [name, value] : options.env) {
        if (value) {
            vars[name] = *value;
        } else {
            vars.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : vars) result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings' own storage, so the vector passed in must stay alive and
// unchanged until exec. The closing null is the end mark execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void execChild(const char* workDir, int gate, int errorPipe, char** argv, char** envp,
                            bool blockHangUp) {
    int error = 0;
    // A blocked signal stays blocked across execve, so the program itself starts with SIGHUP held
    // back.
    if (blockHangUp) {
        sigset_t hangUp;
        sigemptyset(&hangUp);
        sigaddset(&hangUp, SIGHUP);
        sigprocmask(SIG_BLOCK, &hangUp, nullptr);
    }
    if (workDir != nullptr && chdir(workDir) != 0) {
        error = errno;
    } else {
        char go = 0;
        // Wait until the parent has read the pty's starting modes.
        while (read(gate, &go, 1) < 0 && errno == EINTR) {
        }
        // execve does not search PATH, and a relative argv[0] is resolved after the chdir, from
        // the work directory.
        execve(argv[0], argv, envp);
        error = errno;
    }
    while (write(errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    // _exit skips the exit handlers and stdio buffers copied from the test process, which exit
    // would run and flush a second time.
    _exit(127);
}

}  // namespace

// Static functions because libvterm takes plain C callbacks; user is the PtyTerminal registered in
// the constructor, which must therefore stay at the same address.
struct VTermHooks {
    // Keeps the latest value in its field and appends each report to the log, so a property
    // changed and then changed back still leaves a trace.
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto& props = static_cast<PtyTerminal*>(user)->props_;
        auto text = [&](std::string& field, const char* name) {
            field = value->string ? value->string : "";
            props.log.push_back(std::string(name) + "=" + field);
        };
        auto number = [&](auto& field, const char* name, int got) {
            field = got;
            props.log.push_back(std::string(name) + "=" + std::to_string(got));
        };
        switch (prop) {
        case VTERM_PROP_TITLE: text(props.title, "title"); break;
        case VTERM_PROP_ICONNAME: text(props.iconName, "iconname"); break;
        case VTERM_PROP_CURSORVISIBLE: number(props.cursorVisible, "cursorvisible", value->boolean); break;
        case VTERM_PROP_CURSORBLINK: number(props.cursorBlink, "cursorblink", value->boolean); break;
        case VTERM_PROP_ALTSCREEN: number(props.altScreen, "altscreen", value->boolean); break;
        case VTERM_PROP_REVERSE: number(props.reverseVideo, "reverse", value->boolean); break;
        case VTERM_PROP_CURSORSHAPE: number(props.cursorShape, "cursorshape", value->number); break;
        case VTERM_PROP_MOUSE: number(props.mouse, "mouse", value->number); break;
        default: props.log.push_back("prop" + std::to_string(static_cast<int>(prop)) + "=?"); break;
        }
        // A nonzero return accepts the change; after a zero libvterm would not store the new
        // value.
        return 1;
    }

    // What the terminal answers (cursor reports, device attributes) goes back
    // to the program, as a real terminal's answers would.
    static void reply(const char* bytes, std::size_t length, void* user) {
        auto* term = static_cast<PtyTerminal*>(user);
        // With answers off, the program meets a terminal that stays silent to its queries.
        if (!term->answerQueries_) return;
        // A string answer (DCS) is the cursor style's, when one is set.
        if (term->cursorStyleAnswer_ && length >= 2 && bytes[0] == '\x1b' && bytes[1] == 'P') {
            bytes = term->cursorStyleAnswer_->data();
            length = term->cursorStyleAnswer_->size();
        }
        if (term->master_ >= 0) {
            // Tried once with the result ignored: the descriptor is non-blocking once spawn is
            // done, and an answer must not hold up the reading that led to it.
            ssize_t ignored = write(term->master_, bytes, length);
            (void)ignored;
        }
    }
};

namespace {

// The position decides the callback: the fourth slot is the property change. The others stay null
// because cells and cursor are fetched on demand. libvterm keeps the pointer, so the table has to
// outlive every screen.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &VTermHooks::setTermProp, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

std::string ExitStatus::describe() const {
    return exited ? "exit status " + std::to_string(code) : "killed by signal " + std::to_string(signal);
}

PtyTerminal::PtyTerminal(PtyOptions options)
    : columns_(options.columns),
      rows_(options.rows),
      answerQueries_(options.answerQueries),
      cursorStyleAnswer_(options.cursorStyleAnswer),
      synchronizedOutput_(options.synchronizedOutput),
      honourResizeRequests_(options.honourResizeRequests) {
    if (options.argv.empty()) throw std::invalid_argument("PtyTerminal: no program given");
    // libvterm takes rows before columns, the opposite of this class's own order.
    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VTermHooks::reply, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Like xterm: a program that switches to the alternate screen and back
    // leaves the main screen showing, so such a switch is visible to a test.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    // The reset comes after the callbacks are set, so the properties libvterm initialises are in
    // the log before the program starts. A test compares against a copy of the log, not against an
    // empty one.
    vterm_screen_reset(screen_, 1);
    // A constructor that throws gets no destructor call, so the descriptor and the libvterm
    // instance are released here.
    try {
        spawn(options);
    } catch (...) {
        if (master_ >= 0) close(master_);
        vterm_free(vterm_);
        throw;
    }
}

// Two pipes order the start. The gate holds the child before exec until the parent has read the
// terminal modes; the error pipe brings back the errno of a failed chdir or exec. Both are
// close-on-exec, so the program inherits neither and a successful exec closes the child's end of
// the error pipe.
void PtyTerminal::spawn(const PtyOptions& options) {
    // Everything that allocates is built before the fork, since the child may not allocate. argv
    // and envp point into these vectors, which must not change after this.
    std::vector<std::string> argvStrings = options.argv;
    std::vector<std::string> envStrings = childEnvironment(options);
    std::vector<char*> argv = pointers(argvStrings);
    std::vector<char*> envp = pointers(envStrings);
    std::string workDir = options.workDir.string();

    int gate[2];
    int errorPipe[2];
    if (pipe2(gate, O_CLOEXEC) != 0) throw systemError("pipe2");
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        close(gate[0]);
        close(gate[1]);
        throw systemError("pipe2");
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // Passed on just when the test gave modes; otherwise forkpty gets null and the pty keeps the
    // system's defaults.
    termios modes = options.initialTermios.value_or(termios{});

    pid_ = forkpty(&master_, nullptr, options.initialTermios ? &modes : nullptr, &size);
    if (pid_ < 0) {
        // Saved first, because the close calls may overwrite errno.
        int error = errno;
        for (int fd : {gate[0], gate[1], errorPipe[0], errorPipe[1]}) close(fd);
        throw systemError("forkpty", error);
    }
    if (pid_ == 0) {
        close(gate[1]);
        close(errorPipe[0]);
        execChild(workDir.empty() ? nullptr : workDir.c_str(), gate[0], errorPipe[1], argv.data(), envp.data(),
                  options.blockHangUp);
    }
    close(gate[0]);
    // The parent's copy of the write end must go, or the read below would never see end of file
    // and would wait for ever after a successful exec.
    close(errorPipe[1]);

    // The error is kept in a variable because the calls that follow may change errno.
    int readError = tcgetattr(master_, &initialTermios_) == 0 ? 0 : errno;
    char go = 1;
    ssize_t written = write(gate[1], &go, 1);
    (void)written;
    close(gate[1]);

    // End of file here means the exec succeeded; an errno means it did not.
    int childError = 0;
    ssize_t got;
    while ((got = read(errorPipe[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    close(errorPipe[0]);
    // The child exits straight after writing its errno, so the blocking reap is short and leaves
    // no zombie.
    if (got > 0) {
        reap(0);
        throw systemError("cannot start " + options.argv[0], childError);
    }
    if (readError != 0) throw systemError("tcgetattr on the pty", readError);
    // From here a read with nothing to fetch returns at once, and a write to a full input lets
    // send turn to pumping.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    // Once the status is collected the system may give the number to another process, so a reaped
    // pid must not be signalled.
    if (pid_ > 0 && !exit_) {
        // The program runs in its own session and process group (forkpty),
        // so this ends it and anything it started.
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        // SIGKILL cannot be caught or blocked, so waiting without a timeout is acceptable here.
        reap(0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vterm_);
}

// Writes may be partial: of 100 bytes with 60 taken, the loop goes on with the last 40. The
// deadline covers the whole call but is looked at only when a write makes no progress. After
// closeTerminal the descriptor is invalid and a non-empty send throws.
void PtyTerminal::send(std::string_view bytes) {
    auto deadline = Clock::now() + kDefaultWait;
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        // EIO: the program has closed the terminal; what it will not read is lost.
        if (n < 0 && errno == EIO) return;
        if (n < 0 && errno != EAGAIN && errno != EINTR) throw systemError("writing to the pty");
        if (Clock::now() >= deadline) throw std::runtime_error("the program reads no more input");
        // The program's input is full: keep reading its output so that it is
        // not stuck writing while we wait for it to read.
        pump(milliseconds{10});
    }
}

void PtyTerminal::feed(const char* bytes, std::size_t length) {
    // actOnRequests keeps an offset into output_, so the text may only grow at its end.
    output_.append(bytes, length);
    constexpr std::string_view kModeQuery = "\x1b[?2026$p";
    std::string_view in(bytes, length);
    if (synchronizedOutput_ && answerQueries_ && master_ >= 0 && in.find(kModeQuery) != std::string_view::npos) {
        // Answered before libvterm's answers to what follows it (the device
        // attributes), in the order a terminal answers.
        constexpr std::string_view kReset = "\x1b[?2026;2$y";
        ssize_t ignored = write(master_, kReset.data(), kReset.size());
        (void)ignored;
    }
    vterm_input_write(vterm_, bytes, length);
    vterm_screen_flush_damage(screen_);
    if (honourResizeRequests_) actOnRequests();
}

void PtyTerminal::actOnRequests() {
    constexpr std::string_view kStart = "\x1b[8;";
    for (;;) {
        // With no start found, the next search begins three bytes before the end, the longest
        // piece of the four-byte start that can be waiting there: after 10 bytes it resumes at 7.
        const std::size_t at = output_.find(kStart, requestsSeen_);
        if (at == std::string::npos) {
            // A request split between reads is found once the rest has come.
            if (output_.size() >= kStart.size()) requestsSeen_ = std::max(requestsSeen_, output_.size() - kStart.size() + 1);
            return;
        }
        // ESC [ 8 ; rows ; columns t, or some other sequence (a cursor move to row 8).
        std::size_t end = at + kStart.size();
        // In ESC [ 8;30;100t the scan begins after the first semicolon: 30 goes to numbers[0], the
        // next semicolon moves which to 1, and 100 goes to numbers[1].
        int numbers[2] = {0, 0};
        int which = 0;
        while (end < output_.size() && ((output_[end] >= '0' && output_[end] <= '9') || output_[end] == ';')) {
            if (output_[end] == ';') {
                ++which;
            } else if (which < 2) {
                numbers[which] = numbers[which] * 10 + (output_[end] - '0');
            }
            ++end;
        }
        if (end >= output_.size()) {
            requestsSeen_ = at;  // not complete yet
            return;
        }
        // Just two numbers and a final t make a request, so ESC [ 8;5H is passed over. The
        // sequence gives rows first, resize takes columns first.
        if (output_[end] == 't' && which == 1) resize(numbers[1], numbers[0]);
        requestsSeen_ = end + 1;
    }
}

void PtyTerminal::resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The kernel is told first, and signals SIGWINCH to the foreground process group if the size
    // changed. Should this fail, the screen and the recorded size are still the old ones.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw systemError("TIOCSWINSZ");
    vterm_set_size(vterm_, rows, columns);
    columns_ = columns;
    rows_ = rows;
    resizesDone_.emplace_back(columns, rows);
}

// Closing the master side hangs the terminal up, as closing a terminal window does. Marking the
// output as ended keeps pump and readOnce off the closed descriptor, while waitExit can still
// collect the program.
void PtyTerminal::closeTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
    outputEnded_ = true;
}

// Returns the number of bytes fed to the screen, 0 when nothing is there at the moment, and -1
// once the output has ended.
long PtyTerminal::readOnce() {
    if (outputEnded_) return -1;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        feed(buffer, static_cast<std::size_t>(n));
        return n;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // EIO (Linux) or end of file: every holder of the pty's other side has
    // closed it and nothing is left to read.
    outputEnded_ = true;
    return -1;
}

// A hang-up also counts as ready, since poll reports it unasked; readOnce then finds the end of
// the output. An interrupted poll starts again with the full timeout.
bool PtyTerminal::pollReadable(milliseconds timeout) const {
    pollfd fd{master_, POLLIN, 0};
    int ready;
    while ((ready = poll(&fd, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

// Waits up to the timeout for the first bytes, then takes what is already there without waiting
// further. With 50 ms allowed and output after 10 ms, it returns at about 10 ms. False means that
// nothing came or the output has ended.
bool PtyTerminal::pump(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    bool any = false;
    while (!outputEnded_) {
        milliseconds wait = any ? milliseconds{0} : remaining(deadline);
        if (!pollReadable(wait)) break;
        long n = readOnce();
        if (n > 0) {
            // A wake-up that brought no bytes is tried again until the deadline; after some bytes
            // it means that the burst is drained.
            any = true;
        } else if (n < 0 || any) {
            break;
        }
        // A program that writes without pause must not keep us here.
        if (Clock::now() >= deadline) break;
    }
    return any;
}

// The predicate is tried before the clock, so a condition that already holds succeeds even with a
// zero timeout. It is tried again after each pump, so a state that comes and goes within one burst
// can pass unseen.
bool PtyTerminal::waitFor(const std::function<bool()>& predicate, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!predicate()) {
        if (Clock::now() >= deadline) return false;
        if (outputEnded_) {
            // Nothing more will come; the screen is final.
            return predicate();
        }
        // Slices of 50 ms at most, so a predicate that depends on something besides the output is
        // still tried regularly.
        pump(std::min(remaining(deadline), milliseconds{50}));
    }
    return true;
}

bool PtyTerminal::waitForText(int column, int row, std::string_view utf8Text, milliseconds timeout) {
    return waitFor(
        [&] {
            // Takes the row to its right edge and compares a prefix in bytes, because cells and
            // bytes differ: the 18 cells of "Paina näppäintä..." are 21 bytes.
            std::string shown = text(column, row, columns_ - column + 1);
            return shown.compare(0, utf8Text.size(), utf8Text) == 0;
        },
        timeout);
}

// True once the program has been silent for the quiet time; output starts that time again. Near
// the deadline the last wait is shorter, and ended output counts as silence. False means it was
// still writing when the timeout ran out.
bool PtyTerminal::settle(milliseconds quiet, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (!pump(std::min(quiet, remaining(deadline)))) return true;
    }
    return false;
}

Cell PtyTerminal::cell(int column, int row) const {
    if (column < 1 || column > columns_ || row < 1 || row > rows_) {
        throw std::out_of_range("cell (" + std::to_string(column) + "," + std::to_string(row) + ") is off the screen");
    }
    VTermScreenCell raw{};
    // Positions are counted from 1 here and from 0 in libvterm, which also puts the row first.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    Cell result;
    // A cell never written reads as a space. The second half of a wide character is marked -1 and
    // gives no text, so the character appears once in a row's text. Combining marks follow their
    // base character.
    if (raw.chars[0] == 0) {
        result.text.assign(1, ' ');
    } else if (raw.chars[0] != static_cast<std::uint32_t>(-1)) {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) appendUtf8(result.text, raw.chars[i]);
    }
    result.rawForeground = rawColour(raw.fg);
    result.rawBackground = rawColour(raw.bg);
    result.foreground = colourIndex(result.rawForeground);
    result.background = colourIndex(result.rawBackground);
    result.bold = raw.attrs.bold;
    result.blink = raw.attrs.blink;
    result.reverse = raw.attrs.reverse;
    result.underline = raw.attrs.underline != 0;
    return result;
}

// The length counts cells, not bytes. It is cut at the right edge, while a starting column below 1
// or a row off the screen throws from cell.
std::string PtyTerminal::text(int column, int row, int length) const {
    std::string result;
    for (int c = column; c < column + length && c <= columns_; ++c) result += cell(c, row).text;
    return result;
}

std::string PtyTerminal::screenDump() const {
    std::string result;
    for (int row = 1; row <= rows_; ++row) {
        std::string line = rowText(row);
        // On a blank row the search gives npos, and npos + 1 is 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        result += line + "\n";
    }
    return result;
}

// Reads the look the next printed character would get, which belongs to the parser's state and not
// to a cell. The text stays empty and the raw colours are not filled in.
Cell PtyTerminal::pen() const {
    const VTermState* state = vterm_obtain_state(vterm_);
    // A union used again for each query: the attribute decides whether color, boolean or number is
    // the member to read.
    VTermValue value{};
    Cell result;
    result.text.clear();
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    result.foreground = colourIndex(value.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    result.background = colourIndex(value.color);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
    result.bold = value.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &value);
    result.blink = value.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
    result.reverse = value.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
    result.underline = value.number != 0;
    return result;
}

std::pair<int, int> PtyTerminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    // Column first and counted from 1: row 24, column 18 in libvterm is (19, 25) here.
    return {pos.col + 1, pos.row + 1};
}

// With WNOHANG it only looks, with 0 it blocks until the program ends. The cached status answers
// later calls, as a second waitpid for the same child would fail.
bool PtyTerminal::reap(int waitFlags) {
    if (exit_) return true;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid_, &status, waitFlags)) < 0 && errno == EINTR) {
    }
    // Covers both 0, still running, and a failed wait.
    if (got != pid_) return false;
    ExitStatus result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit_ = result;
    return true;
}

bool PtyTerminal::running() {
    // Not a mere look: if the program has ended, this collects its status for waitExit to return.
    return !reap(WNOHANG);
}

void PtyTerminal::drainAfterExit() {
    // Read to end of file; something the program left running may keep the
    // pty open, so stop also when nothing has come for a while.
    auto deadline = Clock::now() + milliseconds{2000};
    while (!outputEnded_ && Clock::now() < deadline) {
        if (!pump(milliseconds{200})) break;
    }
}

// Pumps while it waits, because a program blocked on a full pty could never reach its exit. Gives
// nullopt on timeout and leaves the program running.
std::optional<ExitStatus> PtyTerminal::waitExit(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!reap(WNOHANG)) {
        if (Clock::now() >= deadline) return std::nullopt;
        if (outputEnded_) {
            // With the output ended pump returns at once, so a short sleep keeps the loop from
            // spinning.
            std::this_thread::sleep_for(std::min(remaining(deadline), milliseconds{5}));
        } else {
            pump(std::min(remaining(deadline), milliseconds{20}));
        }
    }
    // The last output may still be in the pty when the process is gone, and tests read the final
    // screen. This can add up to about two seconds to the timeout.
    drainAfterExit();
    return exit_;
}

// Asked through the master side, so the modes can still be read after the program has exited, but
// not after closeTerminal.
termios PtyTerminal::currentTermios() const {
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) throw systemError("tcgetattr on the pty");
    return modes;
}

// Compared field by field, since the structure may hold padding and members that do not matter
// here, such as the line discipline.
bool sameTermios(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

std::string termiosDifference(const termios& expected, const termios& actual) {
    std::ostringstream out;
    out << std::oct;
    auto flags = [&](const char* name, tcflag_t want, tcflag_t got) {
        // Octal, as termios flags are usually written: 0105 expected and 0101 found differ in bit
        // 04.
        if (want != got) out << name << " expected 0" << want << " got 0" << got << " (bits differing 0" << (want ^ got) << ")\n";
    };
    flags("c_iflag", expected.c_iflag, actual.c_iflag);
    flags("c_oflag", expected.c_oflag, actual.c_oflag);
    flags("c_cflag", expected.c_cflag, actual.c_cflag);
    flags("c_lflag", expected.c_lflag, actual.c_lflag);
    out << std::dec;
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (expected.c_cc[i] != actual.c_cc[i]) {
            // Control characters are a char type and would print as raw bytes without the
            // conversion to int.
            out << "c_cc[" << i << "] expected " << int(expected.c_cc[i]) << " got " << int(actual.c_cc[i]) << "\n";
        }
    }
    if (cfgetispeed(&expected) != cfgetispeed(&actual) || cfgetospeed(&expected) != cfgetospeed(&actual)) {
        out << "speeds differ\n";
    }
    return out.str();
}

}  // namespace zentilo::e2e
