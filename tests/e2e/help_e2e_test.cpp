// The help viewer in a terminal: the shipped help text paged through to its
// end, a missing help file's stop, and a help file full of terminal controls
// shown as characters without reaching the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

const char* const kHeader = "Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...";
const char* const kPrompt = "Paina näppäintä...";

class e2eHelp : public ZentiloE2eTest {
protected:
    // From item 1 up to " Apua!!!        " and run it.
    void openHelp() {
        term->send(std::string(keys::up) + keys::up);
        ASSERT_TRUE(waitForMenuAt(10));
        term->send(keys::enter);
    }
    bool promptShown() { return term->waitForText(1, 25, kPrompt) && term->settle(); }
    bool blankRow(int row) const { return term->rowText(row) == std::string(80, ' '); }
};

TEST_F(e2eHelp, TheShippedHelpTextPagesToItsEnd) {
    std::filesystem::copy_file(std::filesystem::path(ZENTILO_SOURCE_DIR) / "zentilo.txt", workDir.file("zentilo.txt"));
    ASSERT_TRUE(startAtMenu());
    openHelp();
    ASSERT_TRUE(promptShown()) << term->screenDump();
    EXPECT_TRUE(cellsAre(*term, 1, 1, kHeader, Look{pc::white, pc::black}));
    EXPECT_FALSE(blankRow(2)) << "the text's first line";
    EXPECT_EQ(term->cell(1, 2).foreground, ansiFromPc(pc::yellow));
    EXPECT_TRUE(cellsAre(*term, 1, 25, kPrompt, Look{pc::white, pc::black}));

    // Every page keeps its layout (no line of the text wraps) until the
    // text has ended and a page is empty.
    int pages = 1;
    for (; pages < 40; ++pages) {
        EXPECT_TRUE(blankRow(24)) << "page " << pages << ":\n" << term->screenDump();
        bool empty = true;
        for (int row = 2; row <= 23; ++row) empty = empty && blankRow(row);
        if (empty) break;
        term->send(" ");
        ASSERT_TRUE(term->waitFor([&] { return term->text(1, 1, 18) == kPrompt; }) && promptShown())
            << term->screenDump();
    }
    EXPECT_GT(pages, 2) << "the help text fills more than two pages";
    EXPECT_LT(pages, 40) << "no end of the text";

    term->send(keys::escape);
    ASSERT_TRUE(waitForMenuAt(10)) << term->screenDump();
    EXPECT_TRUE(cellsAre(*term, 1, 1, "ZENTILO ", Look{pc::yellow, pc::black}));
    EXPECT_TRUE(menuShows(10));
}

TEST_F(e2eHelp, AMissingHelpFileStopsWith002UnderTheHeader) {
    ASSERT_TRUE(startAtMenu());
    openHelp();
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running (an installed help text may have been found):\n"
                                    << term->screenDump();
    EXPECT_EQ(*status, (ExitStatus{true, 2, 0})) << status->describe();
    EXPECT_TRUE(cellsAre(*term, 1, 1, kHeader, Look{pc::white, pc::black}));
    EXPECT_EQ(term->text(1, 2, 32), "Runtime error 002 at 0004:0030. ");
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
}

TEST_F(e2eHelp, ControlsInTheHelpFileShowAsCharacters) {
    // Clear the screen, set the window title, the C1 CSI, a terminal reset,
    // the alternate screen and a bell.
    workDir.writeFile("zentilo.txt", "A\x1b[2J\x1b]0;pwned\x07" "B\x9b" "31m\x1b" "c\x1b[?1049h\x07Z\r\n");
    ASSERT_TRUE(startAtMenu());
    openHelp();
    ASSERT_TRUE(promptShown()) << term->screenDump();
    EXPECT_EQ(term->text(1, 2, 33), "A\u2190[2J\u2190]0;pwned\u2022B\u00a231m\u2190c\u2190[?1049h\u2022Z ");
    EXPECT_TRUE(cellsAre(*term, 1, 1, kHeader, Look{pc::white, pc::black}));
    EXPECT_TRUE(cellsAre(*term, 1, 25, kPrompt, Look{pc::white, pc::black}));
    EXPECT_EQ(term->props().title, "");
    EXPECT_FALSE(term->props().altScreen);
    term->send(keys::escape);
    EXPECT_TRUE(waitForMenuAt(10)) << term->screenDump();
}

}  // namespace
}  // namespace zentilo::e2e
