// A help file written to attack the terminal: window-title changes, screen
// clears, mode switches, cursor and device queries (whose answers would come
// back as keys), C1 controls, a full reset and a character-set switch. The
// viewer must show every byte as its glyph; nothing of it may reach the
// terminal as a control, so the title, the modes and the rest of the screen
// stay as the program made them. A help text too large to read in a moment
// must not hold the program past Ctrl-C or an end signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <iostream>
#include <ostream>
#include <thread>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/output_controls.h"
#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

// The lines of the file, each a line of its own on the first page.
const std::vector<std::string> kHostileLines = {
    "OSC \x1b]0;PWNED\x07 \x1b]2;PWNED\x1b\\ \x1b]1;PWNED\x07",
    "CSI \x1b[2J\x1b[H\x1b[31;1;5m\x1b[?25l\x1b[?1049h\x1b[?1000h\x1b[6n\x1b[c",
    "C1 \x9b" "2J \x9d" "0;PWNED\x9c \x90q\x9c \x9b" "6n",
    "RESET \x1b" "c MODES \x1b[4h\x1b[?6h\x1b[?7l\x1b[2;5r\x1b(0\x0eqqq",
    std::string("CTRL \x00\x07\x08\x09\x0a\x0b\x0c\x7f end", 18),
    "the line after",
};

// How code page 437 shows the bytes above: ASCII as itself, the control
// bytes as their graphic glyphs.
std::string glyphsOf(std::string_view bytes) {
    static const std::map<unsigned char, std::string> kGlyphs = {
        {0x00, " "}, {0x07, "\u2022"}, {0x08, "\u25d8"}, {0x09, "\u25cb"}, {0x0a, "\u25d9"},
        {0x0b, "\u2642"}, {0x0c, "\u2640"}, {0x0e, "\u266b"}, {0x1b, "\u2190"}, {0x7f, "\u2302"},
        {0x90, "\u00c9"}, {0x9b, "\u00a2"}, {0x9c, "\u00a3"}, {0x9d, "\u00a5"},
    };
    std::string shown;
    for (char ch : bytes) {
        auto byte = static_cast<unsigned char>(ch);
        auto glyph = kGlyphs.find(byte);
        if (glyph != kGlyphs.end()) {
            shown += glyph->second;
        } else {
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "no glyph in the test's table for byte " << int(byte);
            shown += ch;
        }
    }
    return shown;
}

class e2eHostileHelp : public ZentiloE2eTest {
protected:
    void SetUp() override {
        std::string file;
        for (const std::string& line : kHostileLines) file += line + "\r\n";
        workDir.writeFile("zentilo.txt", file);
    }
};

TEST_F(e2eHostileHelp, EveryByteShowsAsItsGlyphAndNoneReachesTheTerminal) {
    ASSERT_TRUE(startAtMenu());
    const std::vector<std::string> propsBefore = term->props().log;
    const std::size_t helpStart = term->bytesWritten();
    term->send(std::string(keys::up) + keys::up + keys::enter);  // item 10, the help
    ASSERT_TRUE(term->waitForText(1, 25, "Paina näppäintä...") && term->settle()) << term->screenDump();
    // A query that reached the terminal would have been answered, and the
    // answer read as keys would have turned the page: still the first page.
    ASSERT_TRUE(term->settle(std::chrono::milliseconds{300}));

    EXPECT_TRUE(cellsAre(*term, 1, 1, "Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...",
                         Look{pc::white, pc::black}));
    for (std::size_t i = 0; i < kHostileLines.size(); ++i) {
        int row = 2 + static_cast<int>(i);
        EXPECT_TRUE(cellsAre(*term, 1, row, glyphsOf(kHostileLines[i]), Look{pc::yellow, pc::black}))
            << "line " << i + 1;
        int length = static_cast<int>(kHostileLines[i].size());
        EXPECT_EQ(term->text(length + 1, row, 80 - length), std::string(80 - length, ' ')) << "line " << i + 1;
    }
    for (int row = 2 + static_cast<int>(kHostileLines.size()); row <= 24; ++row) {
        EXPECT_EQ(term->rowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_TRUE(cellsAre(*term, 1, 25, "Paina näppäintä...", Look{pc::white, pc::black}));
    EXPECT_EQ(term->cursor(), std::make_pair(19, 25));

    EXPECT_EQ(foreignControl(std::string_view(term->output()).substr(helpStart), OutputCharset::utf8), "");
    EXPECT_EQ(term->props().title, "");
    EXPECT_EQ(term->props().iconName, "");
    EXPECT_EQ(term->props().log, propsBefore) << "a terminal property changed";
    EXPECT_FALSE(term->props().altScreen);
    EXPECT_EQ(term->props().mouse, 0);

    // Leaving repaints the normal screen, which a scroll region, origin or
    // insert mode or another character set would have garbled.
    term->send(keys::escape);
    ASSERT_TRUE(waitForMenuAt(10)) << term->screenDump();
    EXPECT_TRUE(cellsAre(*term, 1, 1, "ZENTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(cellsAre(*term, 9, 1, "-elämäsimulaattori ", Look{pc::white, pc::black}));
    EXPECT_TRUE(outlineIs(*term, 1, 3, 57, 22, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(areaIs(*term, 2, 4, 56, 21, "@", Look{pc::blue, pc::blue}));
    EXPECT_TRUE(menuShows(10));
    EXPECT_EQ(foreignControl(std::string_view(term->output()).substr(helpStart), OutputCharset::utf8), "");
    EXPECT_EQ(term->props().log, propsBefore);
    EXPECT_EQ(term->currentTermios().c_lflag & (ECHO | ICANON), 0u) << "raw mode kept";
}

}  // namespace
}  // namespace zentilo::e2e

namespace zentilo::e2e {
namespace {

// A help text of 8 GiB without a carriage return (a sparse file of zero
// bytes): the viewer reads on through all of it for its first line. Ctrl-C
// or an end signal must end the program at once all the same, not after the
// seconds the reading takes.
struct EndCase {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    ExitStatus status;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class e2eHugeHelp : public ZentiloE2eTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override {
        const std::string path = workDir.file("zentilo.txt").string();
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t{8} << 30), 0);
        close(fd);
    }
};

TEST_P(e2eHugeHelp, EndsAtOnceWhileTheTextIsRead) {
    const EndCase& c = GetParam();
    ASSERT_TRUE(startAtMenu());
    term->send(std::string(keys::up) + keys::up);
    ASSERT_TRUE(waitForMenuAt(10));
    term->send(keys::enter);
    ASSERT_TRUE(term->waitForText(1, 1, "Zentilo APUA!!!")) << term->screenDump();
    std::this_thread::sleep_for(std::chrono::milliseconds{300});
    ASSERT_NE(term->text(1, 25, 18), "Paina näppäintä...") << "the whole text was read already";
    auto sent = std::chrono::steady_clock::now();
    if (c.signal == 0) {
        term->send(keys::ctrlC);
    } else {
        ASSERT_EQ(kill(term->pid(), c.signal), 0);
    }
    auto status = term->waitExit(std::chrono::milliseconds{1000});
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_TRUE(status.has_value()) << "still reading a second later";
    EXPECT_EQ(*status, c.status) << status->describe();
    std::cout << "ended " << took.count() << " ms after " << c.name << "\n";
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
}

INSTANTIATE_TEST_SUITE_P(Ends, e2eHugeHelp,
                         ::testing::Values(EndCase{"CtrlC", 0, ExitStatus{true, 255, 0}},
                                           EndCase{"Sigterm", SIGTERM, ExitStatus{true, 128 + SIGTERM, 0}},
                                           EndCase{"Sighup", SIGHUP, ExitStatus{true, 128 + SIGHUP, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e
