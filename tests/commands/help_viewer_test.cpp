// The help viewer: the line reader's rules on raw bytes, and the pages as
// the screen shows them, from small help files made for each test.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/help_line_reader.h"
#include "program/menu.h"
#include "support/fake_file_calls.h"
#include "support/files_fixture.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

// ---- The line reader

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // the first lines read; empty ones follow
};
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

// Reads the case's lines with the file handed over in pieces of the given
// size, so that a line end split between two reads is met too.
std::vector<std::string> readLines(const std::string& bytes, std::size_t piece, std::size_t count) {
    std::size_t at = 0;
    HelpLineReader reader([&](std::uint8_t* buffer, std::size_t size) -> ssize_t {
        std::size_t n = std::min({size, piece, bytes.size() - at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer);
        at += n;
        return static_cast<ssize_t>(n);
    });
    std::vector<std::string> lines(count);
    for (std::string& line : lines) EXPECT_EQ(reader.readLine(line), 0);
    return lines;
}

class HelpLineReading : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(HelpLineReading, FollowsTheTextFileRules) {
    const ReaderCase& c = GetParam();
    std::vector<std::string> expected = c.lines;
    expected.resize(c.lines.size() + 3);  // reading on past the end gives empty lines
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
        EXPECT_EQ(readLines(c.bytes, piece, expected.size()), expected) << "read in pieces of " << piece;
    }
}

const std::string kLong300 = std::string(255, 'x') + std::string(45, 'y');

INSTANTIATE_TEST_SUITE_P(
    Rules, HelpLineReading,
    ::testing::Values(
        ReaderCase{"CrLfEndsALine", "one\r\ntwo\r\n", {"one", "two"}},
        ReaderCase{"CrAloneEndsALine", "a\rb\rc", {"a", "b", "c"}},
        ReaderCase{"OnlyTheLfRightAfterTheCrBelongsToIt", "a\r\r\nb\r\n\nc", {"a", "", "b", "\nc"}},
        ReaderCase{"LfAloneIsAnOrdinaryCharacter", "a\nb\nc\n", {"a\nb\nc\n"}},
        ReaderCase{"CtrlZEndsTheText", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
        ReaderCase{"CtrlZRightAfterACr", "a\r\x1a\nb", {"a"}},
        ReaderCase{"AnEmptyFile", "", {}},
        ReaderCase{"ALineIsCutAfter255", kLong300 + "\r\nnext", {std::string(255, 'x'), "next"}},
        ReaderCase{"ACtrlZInTheSkippedRestEndsTheText", std::string(260, 'x') + "\x1a\r\nmore", {std::string(255, 'x')}},
        ReaderCase{"LfOnlyLinesMakeOneCutLine", std::string(100, 'a') + "\n" + std::string(200, 'b') + "\n\rlast",
                   {std::string(100, 'a') + "\n" + std::string(154, 'b'), "last"}},
        ReaderCase{"AnyOtherByteIsACharacter", std::string("\0\x01\x1b[2J\x7f\x9b\xff\r\n", 11),
                   {std::string("\0\x01\x1b[2J\x7f\x9b\xff", 9)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpLineReadingFailure, AFailedReadGivesItsErrno) {
    int calls = 0;
    HelpLineReader reader([&](std::uint8_t* buffer, std::size_t) -> ssize_t {
        if (calls++ == 0) {
            buffer[0] = 'a';
            buffer[1] = '\r';
            return 2;
        }
        errno = EIO;
        return -1;
    });
    std::string line;
    EXPECT_EQ(reader.readLine(line), EIO) << "the look for the line feed after the CR fails";
}

// ---- The viewer

class HelpViewer : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        startUp();
        menu.choice = 10;
    }

    std::string row(int r) const { return textAt(1, r, 80); }
    static std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
    std::string prompt() const { return padded(cp("Paina näppäintä...")); }

    // Opens the viewer from the menu, then gives the keys; the script ends
    // while the viewer (or the menu) waits.
    int open(std::initializer_list<std::uint8_t> keys) {
        keyboard.queueKeys({kEnter});
        return runKeysToStop(keys);
    }
    // The same in a new run of the program on the same files: a viewer
    // left waiting when a script ended cannot take further keys.
    int openAgain(std::initializer_list<std::uint8_t> keys) {
        keyboard = ScriptedKeyboard{};
        console = Console(keyboard);
        game = Game{};
        menu = MenuState{};
        quitConfirmed = false;
        startUp();
        menu.choice = 10;
        return open(keys);
    }

    void expectPageRows(const std::vector<std::string>& lines) {
        for (int r = 2; r <= 23; ++r) {
            std::size_t i = static_cast<std::size_t>(r - 2);
            EXPECT_EQ(row(r), padded(i < lines.size() ? lines[i] : "")) << "row " << r;
        }
        EXPECT_EQ(row(24), padded("")) << "the empty row";
        EXPECT_EQ(row(25), prompt());
    }
};

TEST_F(HelpViewer, AFileOfFewerThan22LinesThenEmptyPages) {
    dir->writeFile("zentilo.txt", "Eka\r\nToka\r\nKolmas\r\n");
    // The viewer asks for read access only, so a file that may not be
    // written opens all the same.
    FakeFileCalls calls;
    files = &calls;
    calls.add({Call::open, "zentilo.txt", EACCES, true});
    open({});
    EXPECT_EQ(row(1), padded(cp("Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...")));
    EXPECT_EQ(cell(1, 1), (Cell{'Z', white, false, black}));
    expectPageRows({"Eka", "Toka", "Kolmas"});
    EXPECT_EQ(cell(1, 2), (Cell{'E', yellow, false, black}));
    EXPECT_EQ(cell(1, 25), (Cell{'P', white, false, black}));
    EXPECT_EQ(console.cursorColumn(), 19);
    EXPECT_EQ(console.cursorRow(), 25);

    openAgain({kSpace});
    EXPECT_EQ(row(1), prompt()) << "the last prompt scrolled up; the header is gone";
    expectPageRows({});
    openAgain({kSpace, 'x'});
    EXPECT_EQ(row(1), prompt());
    expectPageRows({});
}

TEST_F(HelpViewer, AnEmptyFileShowsEmptyPages) {
    dir->writeFile("zentilo.txt", "");
    open({kSpace});
    expectPageRows({});
    EXPECT_EQ(row(1), prompt());
}

TEST_F(HelpViewer, ALineOf300CharactersShowsItsFirst255) {
    std::string line;
    for (int i = 0; i < 255; ++i) line.push_back(static_cast<char>('A' + i % 26));
    dir->writeFile("zentilo.txt", line + std::string(45, '#') + "\r\nSeuraava\r\n");
    open({});
    // 255 characters take four rows, so the page scrolled three rows more:
    // the first line's last two rows stand on rows 1 and 2.
    EXPECT_EQ(row(1), line.substr(160, 80));
    EXPECT_EQ(row(2), padded(line.substr(240)));
    EXPECT_EQ(row(3), padded("Seuraava"));
    for (int r = 4; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
    EXPECT_EQ(row(25), prompt());
}

TEST_F(HelpViewer, LfOnlyLineEndsShowAsOneLineAndNothingAfter) {
    std::string text;
    for (int i = 10; i < 50; ++i) text += "rivi " + std::to_string(i) + "\n";  // 8 bytes each
    dir->writeFile("zentilo.txt", text);
    open({});
    // One line of the first 255 bytes, the line feeds shown as characters
    // (as the byte 10 glyph), over four rows and scrolled as above.
    std::string shown = text.substr(0, 255);
    EXPECT_EQ(row(1), shown.substr(160, 80));
    EXPECT_EQ(row(2), padded(shown.substr(240)));
    EXPECT_EQ(cell(8, 1).ch, 10);
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << "row " << r;
}

TEST_F(HelpViewer, ACtrlZInTheMiddleEndsTheText) {
    dir->writeFile("zentilo.txt", "Alku\r\nKesken\x1aLoppu\r\nEi koskaan\r\n");
    open({});
    expectPageRows({"Alku", "Kesken"});
    openAgain({kSpace});
    expectPageRows({});
}

TEST_F(HelpViewer, AnArrowTurnsTwoPages) {
    std::string text;
    std::vector<std::string> third;
    for (int i = 1; i <= 70; ++i) {
        std::string line = "Rivi " + std::to_string(i);
        text += line + "\r\n";
        if (i >= 45 && i <= 66) third.push_back(line);
    }
    dir->writeFile("zentilo.txt", text);
    open({kExtended, kUp});
    expectPageRows(third);
    EXPECT_EQ(row(1), prompt());
    // Both codes went to the viewer, which still waits: none is left, and the
    // highlight did not move as the up code would move it in the menu.
    EXPECT_EQ(keyboard.pending(), 0u);
    EXPECT_EQ(menu.choice, 10);
}

// Open descriptors of the process, to see that the viewer closed its file.
int openDescriptors() {
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds)) ++count;
        closedir(fds);
    }
    return count;
}

TEST_F(HelpViewer, EscAtTheFirstPromptEndsItAndRepaintsTheScreen) {
    dir->writeFile("zentilo.txt", "Ohje\r\n");
    game.liveField.at(28, 8) = 5;
    game.state.generation = 12;
    showGeneration(console, game.state.generation);
    const int descriptors = openDescriptors();
    open({kEsc});
    // The viewer took the ESC itself: no key is left, and the menu did not
    // get it (there it would open the quit prompt).
    EXPECT_EQ(keyboard.pending(), 0u);
    EXPECT_FALSE(quitConfirmed);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(textAt(1, 1, 8), "ZENTILO ");
    EXPECT_EQ(cell(1, 3).ch, 177);
    EXPECT_EQ(textAt(12, 24, 4), "0012");
    EXPECT_EQ(cell(30, 12), (Cell{'@', lightCyan, false, blue}));
    for (int item = 1; item <= kMenuItems; ++item) {
        EXPECT_EQ(textAt(60, 2 * item + 1, 16), menuItemText(item));
        EXPECT_EQ(cell(60, 2 * item + 1).background, item == 10 ? brown : blue) << "item " << item;
    }
    EXPECT_EQ(textAt(25, 24, 34), cp("Valikko                           "));
    EXPECT_EQ(game.state.generation, 12);
    EXPECT_EQ(game.state.modified, 0);
    EXPECT_EQ(menu.choice, 10);
}

TEST_F(HelpViewer, AMissingHelpFileStopsWith002UnderTheHeader) {
    FakeFileCalls calls;
    files = &calls;
    // No installed copy either, whatever this machine holds.
    calls.add({Call::open, std::string(ZENTILO_DATA_DIR) + "/zentilo.txt", ENOENT});
    EXPECT_EQ(open({}), 2);
    EXPECT_EQ(textAt(1, 1, 7), "Zentilo");
    EXPECT_EQ(row(2), padded("Runtime error 002 at 0004:0030."));
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.cursorRow(), 3);
}

TEST_F(HelpViewer, WithoutAHelpFileHereTheInstalledCopyIsShown) {
    dir->writeFile("installed.txt", "Asennettu ohje\r\n");
    FakeFileCalls calls;
    files = &calls;
    calls.redirect(std::string(ZENTILO_DATA_DIR) + "/zentilo.txt", (dir->path() / "installed.txt").string());
    open({});
    expectPageRows({"Asennettu ohje"});
}

TEST_F(HelpViewer, AReadFaultStopsWithItsCode) {
    dir->writeFile("zentilo.txt", "Ohje\r\n");
    FakeFileCalls calls;
    files = &calls;
    calls.add({Call::read, "zentilo.txt", EIO});
    EXPECT_EQ(open({}), 161);
    EXPECT_EQ(row(2), padded("Runtime error 161 at 0004:0031."));
}

TEST_F(HelpViewer, ControlBytesInALineReachTheScreenAsCharacters) {
    const std::string bytes("\x01\x07\x08\x09\x1b[2J\x1b]0;x\x07\x7f\x9b\x00", 16);
    dir->writeFile("zentilo.txt", bytes + "\r\n");
    open({});
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(cell(1 + static_cast<int>(i), 2), (Cell{static_cast<std::uint8_t>(bytes[i]), yellow, false, black}))
            << "byte " << i;
    }
    EXPECT_EQ(row(3), padded(""));
}

}  // namespace
}  // namespace zentilo
