// The terminal's life under signals, with the binary in a pty: every way of
// ending gives the modes, colours and cursor back, the cursor on a blank line
// below the picture; every signal whose default would end the program ends
// it so, SIGPIPE changes nothing, and none mixes a save set; a stop gives the
// terminal back and a continue takes it again with the whole screen
// repainted; a resize repaints what fits without ever scrolling; a hang-up
// or a terminal that reads nothing or goes away never holds the program.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

// The screen as rows of cells, row 0 at the top.
using Picture = std::vector<std::vector<Cell>>;

Picture picture(const PtyTerminal& term) {
    Picture rows(static_cast<std::size_t>(term.rows()));
    for (int row = 1; row <= term.rows(); ++row) {
        for (int column = 1; column <= term.columns(); ++column) rows[row - 1].push_back(term.cell(column, row));
    }
    return rows;
}

// The shown picture is the top left of the expected one: same glyphs and
// backgrounds, same text colour where there is a glyph to see.
::testing::AssertionResult showsTopLeftOf(const Picture& shown, const Picture& expected) {
    for (std::size_t row = 0; row < shown.size() && row < expected.size(); ++row) {
        for (std::size_t column = 0; column < shown[row].size() && column < expected[row].size(); ++column) {
            const Cell& got = shown[row][column];
            const Cell& want = expected[row][column];
            bool same = got.text == want.text && got.background == want.background &&
                        (want.text == " " || (got.foreground == want.foreground && got.blink == want.blink));
            if (!same) {
                return ::testing::AssertionFailure()
                       << "cell (" << column + 1 << "," << row + 1 << ") shows \"" << got.text << "\" "
                       << describeColour(got.foreground) << " on " << describeColour(got.background)
                       << ", expected \"" << want.text << "\" " << describeColour(want.foreground) << " on "
                       << describeColour(want.background);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::string utf8(std::uint32_t codePoint) {
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    int length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    if (length == 1) return std::string(1, static_cast<char>(codePoint));
    std::string out(static_cast<std::size_t>(length), '\0');
    for (int i = length - 1; i > 0; --i, codePoint >>= 6) out[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    out[0] = static_cast<char>(kLead[length] | codePoint);
    return out;
}

// A second terminal emulator, of any size, fed only the program's output
// from some point on: what a terminal that was blank then would show. It
// counts the rows that scroll off its top.
class Replay {
public:
    Replay(int columns, int rows, std::string_view bytes) : columns_(columns), rows_(rows) {
        vt_ = vterm_new(rows, columns);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.sb_pushline = [](int, const VTermScreenCell*, void* user) {
            ++static_cast<Replay*>(user)->scrolled_;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    ~Replay() { vterm_free(vt_); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    int scrolledRows() const { return scrolled_; }
    std::pair<int, int> cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return {pos.col + 1, pos.row + 1};
    }
    Picture picture() const {
        Picture rows(static_cast<std::size_t>(rows_));
        for (int row = 0; row < rows_; ++row) {
            for (int column = 0; column < columns_; ++column) rows[row].push_back(cell(column, row));
        }
        return rows;
    }

private:
    static int colour(const VTermColor& c) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c)) return kDefaultForeground;
        if (VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefaultBackground;
        if (VTERM_COLOR_IS_INDEXED(&c)) return shownColour(c.indexed.idx);
        return shownColour(kRgbFlag | c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
    }
    Cell cell(int column, int row) const {
        VTermScreenCell raw{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &raw);
        Cell result;
        result.text = raw.chars[0] == 0 ? " " : utf8(raw.chars[0]);
        result.foreground = colour(raw.fg);
        result.background = colour(raw.bg);
        result.blink = raw.attrs.blink;
        return result;
    }

    int columns_;
    int rows_;
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    int scrolled_ = 0;
};

// The program's side of the pty, opened through /proc, for what happens on
// that side of a terminal: a window-size change (the kernel then sends
// SIGWINCH), a shell's writes and mode changes while the program is stopped.
class ProgramSide {
public:
    explicit ProgramSide(pid_t pid) {
        std::string path = "/proc/" + std::to_string(pid) + "/fd/0";
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    }
    ~ProgramSide() { close(fd_); }
    ProgramSide(const ProgramSide&) = delete;
    ProgramSide& operator=(const ProgramSide&) = delete;

    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (ioctl(fd_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("TIOCSWINSZ failed");
    }
    void write(std::string_view bytes) {
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot write to the pty");
        }
    }
    void setModes(const termios& modes) {
        if (tcsetattr(fd_, TCSANOW, &modes) != 0) throw std::runtime_error("tcsetattr failed");
    }

private:
    int fd_;
};

// The state letter of /proc/<pid>/stat: 'T' while stopped.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

bool inRawMode(const termios& modes) { return (modes.c_lflag & (ECHO | ICANON)) == 0; }

// The modes as they were before the program, the default colours for what
// is written next, the cursor visible.
::testing::AssertionResult terminalRestored(const PtyTerminal& term) {
    termios now = term.currentTermios();
    if (!sameTermios(term.initialTermios(), now)) {
        return ::testing::AssertionFailure() << "modes differ: " << termiosDifference(term.initialTermios(), now);
    }
    Cell pen = term.pen();
    if (pen.foreground != kDefaultForeground || pen.background != kDefaultBackground || pen.blink) {
        return ::testing::AssertionFailure() << "pen left at " << describeColour(pen.foreground) << " on "
                                             << describeColour(pen.background) << (pen.blink ? ", blinking" : "");
    }
    if (!term.props().cursorVisible) return ::testing::AssertionFailure() << "cursor left hidden";
    return ::testing::AssertionSuccess();
}

class SignalsTest : public ZentiloE2eTest {
protected:
    std::string counter() const { return term->text(12, 24, 4); }

    // Starts the loop command (item 2, no delay) and waits for the counter to
    // move, so the program is known to be busy stepping.
    [[nodiscard]] bool startLooping() {
        if (!startAtMenu()) return false;
        term->send(std::string(keys::down) + keys::enter);
        if (term->waitFor([&] { return counter() != "0000"; })) return true;
        ADD_FAILURE() << "the loop does not step; the screen:\n" << term->screenDump();
        return false;
    }

    [[nodiscard]] bool waitUntilStopped() {
        if (term->waitFor([&] { return processState(term->pid()) == 'T'; })) return term->settle();
        ADD_FAILURE() << "not stopped; state " << processState(term->pid());
        return false;
    }

    // Continues the stopped program, which must take raw mode again, repaint
    // the whole screen as it was before the stop and go on from there.
    void expectContinuedAsBefore(const Picture& before) {
        const std::size_t mark = term->bytesWritten();
        ASSERT_EQ(kill(term->pid(), SIGCONT), 0);
        ASSERT_TRUE(term->waitFor([&] { return term->text(1, 1, 8) == "ZENTILO " && waitingAtMenu(); }) &&
                    term->settle())
            << "no repaint after the continue";
        EXPECT_TRUE(inRawMode(term->currentTermios()));
        EXPECT_TRUE(showsTopLeftOf(picture(*term), before));
        // The repaint alone, on a blank terminal, shows the whole screen.
        Replay repaint(80, 25, std::string_view(term->output()).substr(mark));
        EXPECT_TRUE(showsTopLeftOf(repaint.picture(), before));
        // The menu goes on where it was.
        term->send(keys::down);
        EXPECT_TRUE(waitForMenuAt(2));
    }
};

using e2eSignals = SignalsTest;

// The cursor parked for the shell: at the start of a blank bottom row, the
// picture scrolled up one row above it, and above that the line that says
// where a changed game was kept, when one was.
::testing::AssertionResult parkedBelowThePicture(const PtyTerminal& term) {
    if (term.cursor() != std::make_pair(1, term.rows())) {
        return ::testing::AssertionFailure() << "cursor at " << term.cursor().first << "," << term.cursor().second;
    }
    if (term.text(1, term.rows(), 80) != std::string(80, ' ')) return ::testing::AssertionFailure() << "bottom row not blank";
    int keptRows = 0;
    for (int row = 1; row < term.rows(); ++row) {
        if (term.text(1, row, 38) == "zentilo: the game in play was kept in ") keptRows = term.rows() - row;
    }
    if (term.text(61, 4 - keptRows, 8) != "Silmukka") {
        return ::testing::AssertionFailure() << "the menu's second item is not a row higher (and the kept line's):\n" << term.screenDump();
    }
    return ::testing::AssertionSuccess();
}

// The signals that end the program (SIGTERM, SIGHUP and SIGQUIT, and every
// other whose default action ends a process), idle at the menu or busy in
// the loop command, sent with kill or typed as the terminal's quit key.
struct EndCase {
    const char* name;
    int signal;
    bool looping;
    const char* key;  // nullptr: sent with kill()
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class e2eSignalsEnd : public SignalsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(e2eSignalsEnd, RestoresTheTerminalAndEndsWith128PlusTheSignal) {
    const EndCase& c = GetParam();
    if (c.looping) {
        ASSERT_TRUE(startLooping());
    } else {
        ASSERT_TRUE(startAtMenu());
    }
    if (c.key != nullptr) {
        term->send(c.key);
    } else {
        ASSERT_EQ(kill(term->pid(), c.signal), 0);
    }
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running after signal " << c.signal;
    EXPECT_EQ(*status, (ExitStatus{true, 128 + c.signal, 0})) << status->describe();
    EXPECT_TRUE(terminalRestored(*term));
    // Nothing is cleared at the end: the picture stays, above the shell's line.
    EXPECT_TRUE(parkedBelowThePicture(*term));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, e2eSignalsEnd,
    ::testing::Values(EndCase{"Term", SIGTERM, false, nullptr}, EndCase{"Hup", SIGHUP, false, nullptr},
                      EndCase{"Quit", SIGQUIT, false, nullptr}, EndCase{"QuitKey", SIGQUIT, false, "\x1c"},
                      EndCase{"TermWhileLooping", SIGTERM, true, nullptr},
                      EndCase{"HupWhileLooping", SIGHUP, true, nullptr},
                      EndCase{"QuitWhileLooping", SIGQUIT, true, nullptr},
                      EndCase{"Usr1", SIGUSR1, false, nullptr}, EndCase{"Usr1WhileLooping", SIGUSR1, true, nullptr},
                      EndCase{"Usr2", SIGUSR2, false, nullptr}, EndCase{"Alrm", SIGALRM, false, nullptr},
                      EndCase{"AlrmWhileLooping", SIGALRM, true, nullptr}, EndCase{"Vtalrm", SIGVTALRM, false, nullptr},
                      EndCase{"Prof", SIGPROF, false, nullptr}, EndCase{"Xcpu", SIGXCPU, false, nullptr},
                      EndCase{"Poll", SIGPOLL, false, nullptr}, EndCase{"Pwr", SIGPWR, false, nullptr},
                      EndCase{"Stkflt", SIGSTKFLT, false, nullptr}, EndCase{"RealTime", SIGRTMIN + 1, false, nullptr},
                      EndCase{"Xfsz", SIGXFSZ, false, nullptr}, EndCase{"XfszWhileLooping", SIGXFSZ, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// SIGPIPE is ignored: busy or idle the program goes on, in raw mode, and
// quits as ever.
TEST_F(e2eSignals, SigpipeChangesNothing) {
    ASSERT_TRUE(startLooping());
    ASSERT_EQ(kill(term->pid(), SIGPIPE), 0);
    const std::string at = counter();
    EXPECT_TRUE(term->waitFor([&] { return counter() != at; })) << "the loop stopped";
    term->send(" ");
    ASSERT_TRUE(waitForMenuAt(2));
    ASSERT_EQ(kill(term->pid(), SIGPIPE), 0);
    term->send(keys::up);
    ASSERT_TRUE(waitForMenuAt(1));
    EXPECT_TRUE(term->running());
    EXPECT_TRUE(inRawMode(term->currentTermios()));
    quit();
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << status->describe();
    EXPECT_TRUE(terminalRestored(*term));
}

// The three save files as bytes, in one string; "" for a missing one.
std::string saveSet(const testing::ScratchDirectory& dir) {
    std::string set;
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        set += dir.exists(name) ? dir.readFile(name) : "";
        set += '|';
    }
    return set;
}

// SIGPIPE, SIGUSR1 and SIGALRM just as the quit prompt's Esc starts the save
// of a loaded game moved on by a step: the terminal is restored and the
// directory holds a whole set, the old one or the new one, never a mix.
class e2eSignalsDuringSave : public SignalsTest, public ::testing::WithParamInterface<int> {
protected:
    // Lataa (item 9), then a step: the counter from the old set's 0001 to 0002.
    void loadAndStep() {
        term->send(std::string(keys::up) + keys::up + keys::up + keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, "0001")) << term->screenDump();
        ASSERT_TRUE(waitForMenuAt(9));
        term->send(std::string(keys::down) + keys::down + keys::down + keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, "0002")) << term->screenDump();
        ASSERT_TRUE(waitForMenuAt(1));
        term->send(keys::escape);
        ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
    }
};

TEST_P(e2eSignalsDuringSave, LeaveTheTerminalRestoredAndTheSetWhole) {
    const int signal = GetParam();
    // The old set: one step from the start, saved on quitting.
    ASSERT_TRUE(startAtMenu());
    stepAndQuit("0001");
    ASSERT_TRUE(term->waitExit().has_value());
    const std::string oldSet = saveSet(workDir);
    // The new set, as a run that nothing interrupts saves it.
    testing::ScratchDirectory clean{testing::ScratchDirectory::Enter::no};
    for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
        clean.writeFile(name, workDir.readFile(name));
    }
    PtyOptions options = zentilo();
    options.workDir = clean.path();
    start(options);
    ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle());
    loadAndStep();
    term->send(keys::escape);
    ASSERT_TRUE(term->waitExit().has_value());
    const std::string newSet = saveSet(clean);
    ASSERT_NE(newSet, oldSet);

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(startAtMenu());
        loadAndStep();
        term->send(keys::escape);
        ASSERT_EQ(kill(term->pid(), signal), 0);
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << "round " << round;
        const bool ended = *status == ExitStatus{true, 128 + signal, 0};
        EXPECT_TRUE(*status == (ExitStatus{true, 0, 0}) || (signal != SIGPIPE && ended))
            << "round " << round << ": " << status->describe();
        EXPECT_TRUE(terminalRestored(*term)) << "round " << round;
        const std::string set = saveSet(workDir);
        EXPECT_TRUE(set == oldSet || set == newSet) << "round " << round << ": a mixed set";
        // The next round starts from the old set again.
        std::istringstream parts(oldSet);
        for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
            std::string bytes;
            std::getline(parts, bytes, '|');
            workDir.writeFile(name, bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, e2eSignalsDuringSave, ::testing::Values(SIGPIPE, SIGUSR1, SIGALRM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// SIGXFSZ in the help viewer, as at the menu and in the loop: the terminal
// given back and 128 + its number, not a kill that leaves it raw.
TEST_F(e2eSignals, SigxfszInTheHelpViewerEndsAsTheOtherEndSignals) {
    workDir.writeFile("zentilo.txt", "Apua\r\n");
    ASSERT_TRUE(startAtMenu());
    for (int i = 0; i < 9; ++i) term->send(keys::down);
    ASSERT_TRUE(waitForMenuAt(10));
    term->send(keys::enter);
    ASSERT_TRUE(term->waitForText(1, 2, "Apua")) << term->screenDump();
    ASSERT_TRUE(term->settle());
    ASSERT_EQ(kill(term->pid(), SIGXFSZ), 0);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 128 + SIGXFSZ, 0})) << status->describe();
    EXPECT_TRUE(terminalRestored(*term));
}

// A terminal that goes away without a hang-up (SIGHUP blocked, or not sent:
// the window's emulator died, the connection dropped) reaches the program as
// the end of its input: it ends as a hang-up does, with 128 + SIGHUP, not as
// if the user had quit.
TEST_F(e2eSignals, ATerminalThatGoesAwayWithoutAHangUpEndsAsAHangUp) {
    for (bool looping : {false, true}) {
        PtyOptions options = zentilo();
        options.blockHangUp = true;
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle());
        if (looping) {
            term->send(std::string(keys::down) + keys::enter);
            ASSERT_TRUE(term->waitFor([&] { return counter() != "0000"; }));
        }
        term->closeTerminal();
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << "still running, looping " << looping;
        EXPECT_EQ(*status, (ExitStatus{true, 128 + SIGHUP, 0})) << status->describe() << ", looping " << looping;
        // The loop changed the game: it is kept, as after any hang-up.
        EXPECT_EQ(fs::exists(stateDir.path() / "zentilo/rescue"), looping) << "looping " << looping;
    }
}

// The end on a signal puts the modes back at once (TCSETS, TCSANOW): a
// terminal that is not read may never drain. A quit waits for the output to
// drain (TCSETSW) before the shell's modes come back. Seen from strace.
TEST_F(e2eSignals, TheEndOnASignalSetsTheModesAtOnce) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    struct Case {
        const char* name;
        bool bySignal;
        const char* lastSet;
    };
    for (const Case c : {Case{"SIGTERM", true, "TCSETS,"}, Case{"a quit", false, "TCSETSW,"}}) {
        const std::string log = (workDir.path() / "strace.log").string();
        PtyOptions options = zentilo();
        options.argv = {"/usr/bin/strace", "-qq", "-e", "trace=ioctl", "-o", log, ZENTILO_BINARY};
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }, 10s) && term->settle()) << c.name;
        if (c.bySignal) {
            // The program is strace's child.
            std::ifstream children("/proc/" + std::to_string(term->pid()) + "/task/" + std::to_string(term->pid()) +
                                   "/children");
            pid_t program = 0;
            ASSERT_TRUE(children >> program) << c.name;
            ASSERT_EQ(kill(program, SIGTERM), 0);
        } else {
            quit();
        }
        ASSERT_TRUE(term->waitExit(10s).has_value()) << c.name;
        std::ifstream in(log);
        std::string line, lastSet;
        while (std::getline(in, line)) {
            if (line.find("TCSETS") == std::string::npos) continue;
            // strace names the request as the ioctls it may be, e.g.
            // "SNDCTL_TMR_START or TCSETS,".
            lastSet = line.find("TCSETSW") != std::string::npos ? "TCSETSW," : line.find("TCSETSF") != std::string::npos ? "TCSETSF," : "TCSETS,";
        }
        EXPECT_EQ(lastSet, c.lastSet) << c.name;
    }
}

// A terminal that has stopped reading (its window gone, its emulator hung):
// the program, busy looping, soon blocks writing to it. The end signal must
// still end it, and the modes must still be put back.
class e2eSignalsUnreadTerminal : public SignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(e2eSignalsUnreadTerminal, StillEndsPromptly) {
    const int signal = GetParam();
    ASSERT_TRUE(startLooping());
    // From here on nothing reads the program's output. Each step writes the
    // counter, so the pty's buffer fills within moments.
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(kill(term->pid(), signal), 0);
    auto deadline = std::chrono::steady_clock::now() + 3s;
    while (term->running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(term->running()) << "blocked on its output after signal " << signal;
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 128 + signal, 0})) << status->describe();
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
}

INSTANTIATE_TEST_SUITE_P(Signals, e2eSignalsUnreadTerminal, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A crash cannot wait for the program to unwind: the handler itself restores
// the terminal and the process then dies of the same signal. The signals are
// sent with kill(), which reaches the same handler as a real fault.
class e2eSignalsCrash : public SignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(e2eSignalsCrash, RestoresTheTerminalAndDiesOfTheSameSignal) {
    const int signal = GetParam();
    // No core file for the deliberate crash (the limit is inherited by the program).
    rlimit noCore{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
    ASSERT_TRUE(startAtMenu());
    ASSERT_EQ(kill(term->pid(), signal), 0);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running after signal " << signal;
    EXPECT_EQ(*status, (ExitStatus{false, 0, signal})) << status->describe();
    EXPECT_TRUE(terminalRestored(*term));
}

INSTANTIATE_TEST_SUITE_P(Signals, e2eSignalsCrash, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(e2eSignals, CtrlZRestoresAndStopsThenContinueRepaintsInRawModeAndCarriesOn) {
    ASSERT_TRUE(startAtMenu());
    const Picture before = picture(*term);

    term->send("\x1a");
    ASSERT_TRUE(waitUntilStopped());
    EXPECT_TRUE(terminalRestored(*term));
    // The shell's messages go below the picture: the cursor waits at the
    // start of a blank bottom row, the picture scrolled up above it.
    EXPECT_EQ(term->cursor(), std::make_pair(1, term->rows()));
    EXPECT_EQ(term->text(1, term->rows(), 80), std::string(80, ' '));
    EXPECT_EQ(term->text(1, 1, 8), std::string(8, ' ')) << "the title row has scrolled away";
    EXPECT_EQ(term->text(61, 2, 14), "Uusi sukupolvi") << "the menu's first item, a row higher";

    // Meanwhile the shell writes over the screen.
    ProgramSide side(term->pid());
    side.write("\x1b[0m\x1b[2J\x1b[H[1]+  Stopped    zentilo\r\n$ ");
    ASSERT_TRUE(term->waitForText(1, 1, "[1]+"));
    expectContinuedAsBefore(before);
}

TEST_F(e2eSignals, StopByOthersThenContinueTakesRawModeAgainAndRepaints) {
    ASSERT_TRUE(startAtMenu());
    const Picture before = picture(*term);
    ASSERT_EQ(kill(term->pid(), SIGSTOP), 0);
    ASSERT_TRUE(waitUntilStopped());

    // A shell puts its own modes back and clears the screen while the job is stopped.
    ProgramSide side(term->pid());
    side.setModes(term->initialTermios());
    side.write("\x1b[0m\x1b[2J\x1b[H$ ");
    ASSERT_TRUE(term->waitForText(1, 1, "$ "));
    expectContinuedAsBefore(before);
}

TEST_F(e2eSignals, CtrlZWhileLoopingCarriesOnLoopingAfterContinue) {
    ASSERT_TRUE(startLooping());
    term->send("\x1a");
    ASSERT_TRUE(waitUntilStopped());
    EXPECT_TRUE(terminalRestored(*term));
    std::string stoppedAt = counter();

    const std::size_t mark = term->bytesWritten();
    kill(term->pid(), SIGCONT);
    EXPECT_TRUE(term->waitFor([&] { return counter() != stoppedAt && term->bytesWritten() > mark; }))
        << "the loop does not go on; counter " << counter();
    EXPECT_TRUE(inRawMode(term->currentTermios()));
    // A key still ends the loop: back at the menu with item 2 highlighted.
    term->send(" ");
    EXPECT_TRUE(waitForMenuAt(2));
}

struct SizeCase {
    int columns, rows;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.columns << " x " << c.rows; }

class e2eSignalsResize : public SignalsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(e2eSignalsResize, ShowsWhatFitsWithoutScrollingAndTheWholeScreenWhenBack) {
    const auto [columns, rows] = GetParam();
    ASSERT_TRUE(startAtMenu());
    const Picture before = picture(*term);
    ProgramSide side(term->pid());
    auto waitForOutputAfter = [&](std::size_t mark) {
        return term->waitFor([&] { return term->bytesWritten() > mark; }) && term->settle();
    };

    const std::size_t resizedAt = term->bytesWritten();
    side.resize(columns, rows);
    ASSERT_TRUE(waitForOutputAfter(resizedAt)) << "no repaint after the resize";
    {
        Replay resized(columns, rows, std::string_view(term->output()).substr(resizedAt));
        EXPECT_EQ(resized.scrolledRows(), 0);
        EXPECT_TRUE(showsTopLeftOf(resized.picture(), before));
        EXPECT_EQ(resized.cursor(), std::make_pair(1, 1));
    }

    // Changes at this size reach the terminal clipped the same way; in a
    // window too small to show the menu a move of its highlight sends
    // nothing.
    const std::size_t movedAt = term->bytesWritten();
    term->send(keys::down);
    term->waitFor([&] { return term->bytesWritten() > movedAt; }, 500ms);
    ASSERT_TRUE(term->settle());
    const std::string atThisSize = term->output().substr(resizedAt);

    const std::size_t restoredAt = term->bytesWritten();
    side.resize(80, 25);
    ASSERT_TRUE(waitForOutputAfter(restoredAt)) << "no repaint after the resize back";
    EXPECT_TRUE(waitForMenuAt(2));
    const Picture after = picture(*term);
    Replay repaint(80, 25, std::string_view(term->output()).substr(restoredAt));
    EXPECT_EQ(repaint.scrolledRows(), 0);
    EXPECT_TRUE(showsTopLeftOf(repaint.picture(), after));

    Replay small(columns, rows, atThisSize);
    EXPECT_EQ(small.scrolledRows(), 0);
    EXPECT_TRUE(showsTopLeftOf(small.picture(), after));
}

INSTANTIATE_TEST_SUITE_P(Sizes, e2eSignalsResize,
                         ::testing::Values(SizeCase{60, 20}, SizeCase{79, 25}, SizeCase{80, 24}, SizeCase{20, 4},
                                           SizeCase{100, 30}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace zentilo::e2e
