// The options screen opened from the menu: three questions in a fixed order,
// one key code each, the old value shown before the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/options.h"
#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

// Menu item n stands on row 2n + 1, so the checks at row 11 below look at this item.
constexpr int kOptionsItem = 5;

// Kept as raw bytes, not bools, so that an odd value such as 7 is compared as it is stored.
struct Flags {
    std::uint8_t leftRight, topBottom, self;
    bool operator==(const Flags&) const = default;
};
// GoogleTest prints a failed comparison through this; without the int casts the bytes would come
// out as characters.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << int(f.leftRight) << "/" << int(f.topBottom) << "/" << int(f.self);
}

class OptionsScreen : public ProgramTest {
protected:
    // Tests that loop over cases call this again by hand to begin from a new start-up, and set
    // their flags after it.
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
        menu.choice = kOptionsItem;
    }

    // Opens the screen and answers with the codes; with fewer than three the
    // screen still waits for the next answer afterwards.
    void answer(const std::vector<std::uint8_t>& codes) { runMenuItem(kOptionsItem, codes); }

    Flags currentFlags() const {
        return {game.settings.joinLeftRight, game.settings.joinTopBottom, game.settings.countSelf};
    }
    void setFlags(const Flags& f) {
        game.settings.joinLeftRight = f.leftRight;
        game.settings.joinTopBottom = f.topBottom;
        game.settings.countSelf = f.self;
    }

    // The panel's rows from row 3 on, yellow on black.
    void expectRows(const std::vector<const char*>& rows, const std::string& what) const {
        // cp gives one byte per column, so "YLÄ/ALA" counts as 7, not the 8 bytes of its UTF-8
        // form. Padding to 19 columns makes leftovers to the right fail; a longer row would make
        // the padding length wrap around. Colours are checked only under the given text, so
        // trailing blanks in the row lists matter.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            int row = 3 + static_cast<int>(i);
            std::string text = cp(rows[i]);
            EXPECT_EQ(textAt(60, row, 19), text + std::string(19 - text.size(), ' ')) << what << ", row " << row;
            for (std::size_t j = 0; j < text.size(); ++j) {
                const Cell& c = cell(60 + static_cast<int>(j), row);
                EXPECT_EQ(c.text, yellow) << what << ", row " << row;
                EXPECT_EQ(c.background, black) << what << ", row " << row;
            }
        }
    }
};

// Seven rows from row 3 end on row 9, so the answer is awaited on row 10; the next two lists add
// five rows each, giving rows 15 and 20.
const std::vector<const char*> kFirstQuestion = {
    "REUNOJEN   ", "YHDISTYS   ", "           ", "VASEN/OIK. ", "REUNA? (K/E)", " ", " [EI]",
};
const std::vector<const char*> kSecondQuestion = {" ", "YLÄ/ALA", "REUNA? (K/E)", " ", " [KYLLÄ]"};
const std::vector<const char*> kThirdQuestion = {" ", "SOLU ITSE HUOMI-", "OON? (K/E)      ", " ", " [EI]"};

TEST_F(OptionsScreen, AsksTheThreeQuestionsInOrder) {
    // joinLeftRight 0, joinTopBottom 1, countSelf 0.
    setFlags({0, 1, 0});
    struct Step {
        int answered;
        int waitRow;
        std::vector<const char*> rows;
    };
    std::vector<const char*> two = kFirstQuestion, three;
    two.insert(two.end(), kSecondQuestion.begin(), kSecondQuestion.end());
    three = two;
    three.insert(three.end(), kThirdQuestion.begin(), kThirdQuestion.end());
    const Step steps[] = {{0, 10, kFirstQuestion}, {1, 15, two}, {2, 20, three}};
    for (const Step& s : steps) {
        SetUp();
        setFlags({0, 1, 0});
        // 'x' answers a question without changing its flag, so the second question still shows the
        // [KYLLÄ] of joinTopBottom 1.
        answer(std::vector<std::uint8_t>(s.answered, 'x'));
        std::string what = std::to_string(s.answered) + " answered";
        expectRows(s.rows, what);
        EXPECT_EQ(console.cursorColumn(), 60) << what;
        EXPECT_EQ(console.cursorRow(), s.waitRow) << what;
        for (int row = s.waitRow; row <= 25; ++row) EXPECT_EQ(textAt(60, row, 19), std::string(19, ' ')) << what;
        EXPECT_EQ(textAt(60, 1, 19) + textAt(60, 2, 19), std::string(38, ' ')) << what;
    }
    EXPECT_EQ(textAt(25, 24, 34), statusText(StatusCode::menu)) << "the status line is left alone";
}

TEST_F(OptionsScreen, KAndEAnswerEveryOtherKeyLeavesTheFlag) {
    struct Case {
        std::uint8_t key;
        int from0, from1;  // the flag afterwards, starting from 0 and from 1
    };
    const Case cases[] = {
        {'K', 1, 1}, {'k', 1, 1}, {'E', 0, 0}, {'e', 0, 0}, {kEsc, 0, 1}, {kEnter, 0, 1},
        {kExtended, 0, 1}, {kSpace, 0, 1}, {'y', 0, 1}, {'1', 0, 1}, {'0', 0, 1}, {'x', 0, 1},
    };
    for (const Case& c : cases) {
        // Both starting values are needed: an ignored key looks like E when starting from 0 and
        // like K when starting from 1.
        for (std::uint8_t start : {0, 1}) {
            SetUp();
            setFlags({start, start, start});
            answer({c.key, c.key, c.key});
            std::uint8_t expected = start ? c.from1 : c.from0;
            std::string what = "key " + std::to_string(c.key) + " from " + std::to_string(start);
            EXPECT_EQ(currentFlags(), (Flags{expected, expected, expected})) << what;
            // Three answers and the screen is gone, ESC or not.
            EXPECT_EQ(textAt(60, 11, 16), menuItemText(kOptionsItem)) << what;
            EXPECT_EQ(cell(60, 11).background, brown) << what;
            // Row 4 lies between two menu items but held "YHDISTYS" in the first question, so
            // blanks here mean that the panel was cleared.
            EXPECT_EQ(textAt(60, 4, 19), std::string(19, ' ')) << what;
        }
    }
}

TEST_F(OptionsScreen, EachFlagTakesOnlyItsOwnAnswer) {
    setFlags({0, 0, 0});
    // Mixed answers would expose two flags being swapped; equal answers could not.
    answer({'K', 'e', 'k'});
    EXPECT_EQ(currentFlags(), (Flags{1, 0, 1}));
    setFlags({1, 1, 1});
    answer({'E', kEsc, 'e'});
    EXPECT_EQ(currentFlags(), (Flags{0, 1, 0}));
}

TEST_F(OptionsScreen, ShowsTheValueAsItWasBeforeTheAnswer) {
    // A flag byte other than 1 shows as no.
    setFlags({1, 0, 7});
    // Two answers leave the third question standing with its old value, and the byte 7 untouched.
    // Row 9 still says yes although joinLeftRight is now 0.
    answer({'E', 'K'});
    EXPECT_EQ(currentFlags(), (Flags{0, 1, 7}));
    EXPECT_EQ(textAt(60, 9, 9), cp(" [KYLLÄ] "));
    EXPECT_EQ(textAt(60, 14, 6), " [EI] ");
    EXPECT_EQ(textAt(60, 19, 6), " [EI] ");
}

TEST_F(OptionsScreen, AnArrowAnswersTwoQuestions) {
    // An arrow arrives as two codes. kExtended answers question one without effect, the scan code
    // answers question two, and only 75, the code of the letter K, sets a flag there. The "e" then
    // takes countSelf from 1 to 0, which shows that it reached question three.
    struct Case {
        const char* what;
        std::uint8_t scanCode;
        Flags after;  // from 0/0/1, the arrow on the first question, "e" on the third
    };
    const Case cases[] = {
        {"left's 75 is a K", kLeft, {0, 1, 0}},
        {"up's 72 changes nothing", kUp, {0, 0, 0}},
        {"right's 77 changes nothing", kRight, {0, 0, 0}},
        {"down's 80 changes nothing", kDown, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        setFlags({0, 0, 1});
        answer({kExtended, c.scanCode, 'e'});
        EXPECT_EQ(currentFlags(), c.after) << c.what;
        EXPECT_EQ(textAt(60, 11, 16), menuItemText(kOptionsItem)) << c.what;
    }
}

TEST_F(OptionsScreen, AnArrowOnTheLastQuestionMovesTheMenuHighlight) {
    struct Case {
        std::uint8_t scanCode;
        int menuChoice;
    };
    // kExtended uses up the third answer and leaves countSelf at 1; the scan code is then read by
    // the menu, moving from 5 to 6 or 4. Item 5 on row 11 must lose its highlight.
    for (const Case& c : {Case{kDown, 6}, Case{kUp, 4}}) {
        SetUp();
        setFlags({0, 0, 1});
        answer({'k', 'k', kExtended, c.scanCode});
        EXPECT_EQ(currentFlags(), (Flags{1, 1, 1})) << int(c.scanCode);
        EXPECT_EQ(menu.choice, c.menuChoice) << int(c.scanCode);
        EXPECT_EQ(cell(60, 2 * c.menuChoice + 1).background, brown) << int(c.scanCode);
        EXPECT_EQ(cell(60, 2 * kOptionsItem + 1).background, blue) << int(c.scanCode);
    }
}

TEST_F(OptionsScreen, NeverTouchesModified) {
    // Starting from 0 catches the flag being set, starting from 1 catches it being cleared.
    for (std::uint8_t before : {0, 1}) {
        SetUp();
        game.state.modified = before;
        answer({'K', 'K', 'K'});
        EXPECT_EQ(currentFlags(), (Flags{1, 1, 1}));
        EXPECT_EQ(game.state.modified, before);
    }
}

}  // namespace
}  // namespace zentilo
