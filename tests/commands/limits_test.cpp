// The limits screen opened from the menu: the picture, the highlight and its
// wrap, stepping a limit against its neighbours, and leaving.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "commands/limits.h"
#include "console/console.h"
#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

// Drives the limits screen with scripted keys, then compares the painted cells, the stored
// settings and the menu state. The fixture starts the program with the limits item chosen; a test
// may overwrite the four limits, then types its keys, and helpers read the highlight and the
// values back from the screen. Limits must be set before the keys run, since the screen steps
// whatever the game's settings hold. The last test leaves the menu out and calls runLimits itself,
// with a keyboard that inspects the settings at every key read.
constexpr int kLimitsItem = 3;

struct Limits {
    std::uint8_t l1, l2, l3, l4;
    bool operator==(const Limits&) const = default;
};
// Google Test prints a failed comparison through this operator. Without the int casts a
// std::uint8_t would go out as a character, so a limit of 9 would appear as a tab instead of in
// "9/14/18/22".
std::ostream& operator<<(std::ostream& out, const Limits& l) {
    return out << int(l.l1) << "/" << int(l.l2) << "/" << int(l.l3) << "/" << int(l.l4);
}
Limits limitsOf(const Settings& settings) {
    return {settings.limit1, settings.limit2, settings.limit3, settings.limit4};
}

// Screen rows of the five entries, by selector.
constexpr int kEntryRow[] = {0, 19, 15, 11, 7, 25};

class LimitsScreen : public ProgramTest {
protected:
    // Tests with a table of cases call this again before each case, to drop the open screen and
    // the changes the previous keys left. Starting the program comes before setting the choice, so
    // that the start cannot undo it.
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
        menu.choice = kLimitsItem;
    }

    // Opens the screen and types the keys; without a key that leaves, the
    // screen is still open afterwards, waiting for the next key.
    void openWith(const std::vector<std::uint8_t>& codes) { runMenuItem(kLimitsItem, codes); }

    Limits currentLimits() const { return limitsOf(game.settings); }
    void setLimits(const Limits& l) {
        game.settings.limit1 = l.l1;
        game.settings.limit2 = l.l2;
        game.settings.limit3 = l.l3;
        game.settings.limit4 = l.l4;
    }

    // The selectors shown in yellow; every other entry must be light grey.
    std::vector<int> highlighted() const {
        // Collecting the selectors instead of stopping at the first one lets a test catch two
        // yellow entries as well as none. One cell stands for the whole entry: its first column,
        // 69.
        std::vector<int> found;
        for (int selector = 1; selector <= 5; ++selector) {
            std::uint8_t colour = cell(69, kEntryRow[selector]).text;
            if (colour == yellow) {
                found.push_back(selector);
            } else {
                EXPECT_EQ(colour, lightGrey) << "entry " << selector;
            }
        }
        return found;
    }

    // Each value as written: the number and blanks up to five columns.
    void expectValuesShown(const std::string& what) const {
        // The 0 in front fills the unused index, so that a selector from 1 to 4 picks its own
        // limit. The values come from the settings as they are now, so this proves that screen and
        // settings agree, not that either holds a particular number.
        const std::uint8_t values[] = {0, game.settings.limit1, game.settings.limit2, game.settings.limit3, game.settings.limit4};
        for (int selector = 1; selector <= 4; ++selector) {
            std::string shown = std::to_string(values[selector]);
            // Padding to five columns makes leftover digits fail the comparison: 9 must appear as
            // "9" and four blanks.
            shown.resize(5, ' ');
            EXPECT_EQ(textAt(69, kEntryRow[selector], 5), shown) << what << ", limit" << selector;
        }
        EXPECT_EQ(textAt(69, 25, 4), "POIS") << what;
    }
};

TEST_F(LimitsScreen, PictureValuesAndTheExitEntryHighlighted) {
    const char* picture[] = {
        "ELÄMÄN RAJAT", " ",         "     --- 40/45", "    |", " -  |",    "    |",
        "     --- ",    "    |",     " 0  |",          "    |", "     ---", "    |",
        " +  |",        "    |",     "     ---",       "    |", " 0  |",    "    |",
        "     ---",     "    |",     " -  |",          "    |", "     --- 0",
    };
    openWith({});
    const std::set<int> valueRows = {7, 11, 15, 19};
    for (int row = 1; row <= 23; ++row) {
        std::string expected = cp(picture[row - 1]);
        EXPECT_EQ(textAt(60, row, static_cast<int>(expected.size())), expected) << "row " << row;
        for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
            EXPECT_EQ(cell(60 + i, row).text, white) << "row " << row;
        }
        // The first column after the picture text. On row 11 the text is 8 cells long, so this is
        // 68 and one blank is expected before the value at 69; on row 7 the text reaches 69 by
        // itself and the blank part is empty.
        int end = 60 + static_cast<int>(expected.size());
        if (valueRows.count(row)) {
            EXPECT_EQ(textAt(end, row, 69 - end), std::string(69 - end, ' ')) << "row " << row;
            // Columns 69 to 73 hold the value, which expectValuesShown checks below, so the blank
            // check resumes at 74 and runs to the panel's last column, 78.
            end = 74;
        }
        EXPECT_EQ(textAt(end, row, 79 - end), std::string(79 - end, ' ')) << "row " << row;
    }
    EXPECT_EQ(textAt(60, 24, 19), std::string(19, ' '));
    EXPECT_EQ(textAt(60, 25, 9), std::string(9, ' '));
    expectValuesShown("defaults");
    EXPECT_EQ(textAt(69, 7, 2), "22");
    EXPECT_EQ(textAt(69, 19, 2), "9 ");
    EXPECT_EQ(highlighted(), std::vector<int>{5});
    for (int row = 1; row <= 25; ++row) {
        for (int column = 60; column <= 78; ++column) EXPECT_EQ(cell(column, row).background, black);
    }
    // "POIS" covers columns 69 to 72, so the cursor rests just after it.
    EXPECT_EQ(console.cursorColumn(), 73);
    EXPECT_EQ(console.cursorRow(), 25);
    EXPECT_EQ(textAt(25, 24, 34), statusText(StatusCode::menu)) << "the status line is left alone";
}

TEST_F(LimitsScreen, HighlightMovesAndWrapsBothWays) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;
        int selector;
    };
    // The highlight starts on POIS, selector 5. Up adds one to the selector and down takes one
    // away, wrapping between 5 and 1, while the rows run the other way: limit1 is on row 19 and
    // limit4 on row 7. Three ups thus go 5, 1, 2, 3. The plain letters H and P act as the arrows
    // do, even without the extended code before them.
    const Case cases[] = {
        {"up from POIS wraps to limit1", {kExtended, kUp}, 1},
        {"down from POIS leads to limit4", {kExtended, kDown}, 4},
        {"down from limit1 leads to POIS", {'H', 'P'}, 5},
        {"H climbs the screen", {'H', 'H', 'H'}, 3},
        {"up from limit4 leads to POIS", {'H', 'H', 'H', 'H', 'H'}, 5},
        {"five downs come round again", {'P', 'P', 'P', 'P', 'P'}, 5},
        {"P walks down the screen", {'P', 'P', 'P'}, 2},
        {"left, right, lower case and other keys do nothing",
         {kExtended, kLeft, kExtended, kRight, 'h', 'p', 'x', kSpace}, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        openWith(c.keys);
        EXPECT_EQ(highlighted(), std::vector<int>{c.selector}) << c.what;
        EXPECT_EQ(currentLimits(), (Limits{9, 14, 18, 22})) << c.what;
        EXPECT_EQ(game.state.modified, 0) << c.what << ": still on the screen";
    }
}

TEST_F(LimitsScreen, EnterStepsTheSelectedLimitAndWrapsWithinItsNeighbours) {
    const std::uint8_t E = kEnter;
    struct Case {
        const char* what;
        Limits before;
        std::vector<std::uint8_t> keys;
        Limits after;
    };
    // A step adds one in a byte; a result that reaches the upper bound is replaced by the lower
    // neighbour plus one, or by 1 for limit1. Limit1 at 13 under 14 becomes 14 and so falls to 1,
    // and limit2 squeezed between 9 and 11 goes 10, 11, 10. The byte overflow comes before the
    // comparison: 255 becomes 0, which is under any bound here and stays. With limit3 at 255,
    // limit4 goes from 44 to 45, and its reset of 255 + 1 also gives 0.
    const Case cases[] = {
        {"one Enter on limit1", {9, 14, 18, 22}, {'H', E}, {10, 14, 18, 22}},
        {"two Enters on limit1", {9, 14, 18, 22}, {'H', E, E}, {11, 14, 18, 22}},
        {"three Enters on limit1", {9, 14, 18, 22}, {'H', E, E, E}, {12, 14, 18, 22}},
        {"four Enters on limit1", {9, 14, 18, 22}, {'H', E, E, E, E}, {13, 14, 18, 22}},
        {"five Enters on limit1 wrap to 1", {9, 14, 18, 22}, {'H', E, E, E, E, E}, {1, 14, 18, 22}},
        {"limit4 at 44 falls to limit3 + 1", {9, 14, 18, 44}, {'P', E}, {9, 14, 18, 19}},
        {"limit4 rises below 45", {9, 14, 18, 43}, {'P', E}, {9, 14, 18, 44}},
        {"limit3 wraps to limit2 + 1", {9, 14, 21, 22}, {'P', 'P', E}, {9, 14, 15, 22}},
        {"a squeezed limit2 stays", {9, 10, 11, 22}, {'H', 'H', E}, {9, 10, 11, 22}},
        {"a loaded limit1 over limit2 falls to 1", {20, 14, 18, 22}, {'H', E}, {1, 14, 18, 22}},
        {"the bound is compared unsigned: 200 is over 14", {200, 14, 18, 22}, {'H', E}, {1, 14, 18, 22}},
        {"a loaded limit2 of 255 wraps to 0, under its bound", {9, 255, 18, 22}, {'H', 'H', E}, {9, 0, 18, 22}},
        {"a loaded limit4 of 255 wraps to 0, which stays", {9, 14, 18, 255}, {'P', E}, {9, 14, 18, 0}},
        {"a loaded limit3 of 255 makes limit4's reset wrap to 0", {9, 14, 255, 44}, {'P', E}, {9, 14, 255, 0}},
        {"Enter after moving on steps the new entry", {9, 14, 18, 22}, {'H', E, 'H', E}, {10, 15, 18, 22}},
    };
    for (const Case& c : cases) {
        SetUp();
        setLimits(c.before);
        openWith(c.keys);
        EXPECT_EQ(currentLimits(), c.after) << c.what;
        expectValuesShown(c.what);
    }
}

TEST_F(LimitsScreen, AShorterValueWipesTheOldDigits) {
    // The step takes 13 to 14, which is limit2, so limit1 resets to 1 and the old second digit
    // must be blanked.
    setLimits({13, 14, 18, 22});
    openWith({'H', kEnter});
    EXPECT_EQ(textAt(69, 19, 5), "1    ");
    setLimits({9, 14, 18, 22});
    game.settings.limit4 = 100;
    paintLimitValues(console, game.settings, kExitEntry);
    game.settings.limit4 = 7;
    paintLimitValues(console, game.settings, kExitEntry);
    // Going from 100 to 7 leaves two old digits to wipe. Six columns are read, one more than the
    // value's width.
    EXPECT_EQ(textAt(69, 7, 6), "7     ");
}

TEST_F(LimitsScreen, BoundsAndResetValuesFollowTheNeighbours) {
    // The upper bound is exclusive and equals the next limit, with 45 above limit4. The reset is
    // one over the limit below: 3 gives 4, 8 gives 9 and 20 gives 21.
    setLimits({3, 8, 20, 30});
    EXPECT_EQ(limitUpperBound(game.settings, 1), 8);
    EXPECT_EQ(limitUpperBound(game.settings, 2), 20);
    EXPECT_EQ(limitUpperBound(game.settings, 3), 30);
    EXPECT_EQ(limitUpperBound(game.settings, 4), 45);
    EXPECT_EQ(limitResetValue(game.settings, 1), 1);
    EXPECT_EQ(limitResetValue(game.settings, 2), 4);
    EXPECT_EQ(limitResetValue(game.settings, 3), 9);
    EXPECT_EQ(limitResetValue(game.settings, 4), 21);
}

TEST_F(LimitsScreen, LeavingRedrawsTheMenuAndAlwaysMarksModified) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;
        Limits after;
    };
    // The modified mark is expected even where no limit changed. In the last case P selects
    // limit4, Enter takes it from 22 to 23, H returns to POIS and the second Enter leaves.
    const Case cases[] = {
        {"Enter on POIS at once", {kEnter}, {9, 14, 18, 22}},
        {"ESC at once", {kEsc}, {9, 14, 18, 22}},
        {"ESC with a limit selected keeps the change", {'H', kEnter, kEsc}, {10, 14, 18, 22}},
        {"Enter on POIS after going round", {'P', kEnter, 'H', kEnter}, {9, 14, 18, 23}},
    };
    for (const Case& c : cases) {
        SetUp();
        openWith(c.keys);
        EXPECT_EQ(game.state.modified, 1) << c.what;
        EXPECT_EQ(currentLimits(), c.after) << c.what;
        EXPECT_EQ(textAt(60, 7, 16), menuItemText(3)) << c.what;
        EXPECT_EQ(cell(60, 7).background, brown) << c.what;
        EXPECT_EQ(textAt(60, 1, 19), std::string(19, ' ')) << c.what;
        EXPECT_EQ(textAt(60, 25, 19), std::string(19, ' ')) << c.what;
        EXPECT_EQ(menu.choice, kLimitsItem) << c.what;
    }
}

// Checks the order of the limits before every key read, that is after every
// key the screen has acted on.
class OrderWatchingKeyboard : public ScriptedKeyboard {
public:
    // Keeps a reference, so that each check sees the settings as the screen has just left them;
    // the settings must outlive the keyboard.
    explicit OrderWatchingKeyboard(const Settings& settings) : settings_(settings) {}

    std::uint8_t readKey() override {
        ++reads;
        const Settings& s = settings_;
        if (!(s.limit1 >= 1 && s.limit1 < s.limit2 && s.limit2 < s.limit3 && s.limit3 < s.limit4 && s.limit4 <= 44)) {
            // The current read is already counted, so one less is the number of keys handled. The
            // count is written once, for the first break; later breaks add just their limits.
            if (broken.empty()) broken = "after " + std::to_string(reads - 1) + " keys: ";
            broken += std::to_string(s.limit1) + "/" + std::to_string(s.limit2) + "/" + std::to_string(s.limit3) + "/" +
                      std::to_string(s.limit4) + " ";
        }
        return ScriptedKeyboard::readKey();
    }
    int reads = 0;
    std::string broken;

private:
    const Settings& settings_;
};

TEST_F(LimitsScreen, NoKeySequenceBreaksTheOrderOfValidLimits) {
    std::mt19937 random(20240611);
    // Enter stands three times among the ten entries, so that steps come up more often than any
    // other key.
    const std::uint8_t keys[] = {kEnter, kEnter, kEnter, 'H', 'P', kExtended, kUp, kDown, kLeft, 'x'};
    std::uniform_int_distribution<int> pickKey(0, sizeof keys - 1);
    std::uniform_int_distribution<int> pickLimit(1, 44);
    for (int trial = 0; trial < 300; ++trial) {
        // A set drops repeats and keeps its values sorted, so four members give strictly rising
        // limits from 1 to 44: draws of 30, 7, 7, 12 and 41 become 7/12/30/41.
        std::set<int> chosen;
        while (chosen.size() < 4) chosen.insert(pickLimit(random));
        std::vector<int> sorted(chosen.begin(), chosen.end());
        setLimits({std::uint8_t(sorted[0]), std::uint8_t(sorted[1]), std::uint8_t(sorted[2]),
                   std::uint8_t(sorted[3])});
        const Limits start = currentLimits();

        // The screen as it stands, shown on the watching device.
        OrderWatchingKeyboard watcher(game.settings);
        Console watched{watcher};
        watched.model() = console.model();
        for (int i = 0; i < 200; ++i) watcher.queueKeys({keys[pickKey(random)]});
        // Enter on "POIS" leaves; the screen is opened again on the rest.
        try {
            while (!watcher.empty()) runLimits(game, watched);
        } catch (const ScriptExhausted&) {
        }
        ASSERT_EQ(watcher.broken, "") << "trial " << trial << " from " << start;
        // Proves that the whole script was read; an early stop would leave the record of breaks
        // empty too.
        ASSERT_GE(watcher.reads, 200) << "trial " << trial;
    }
}

}  // namespace
}  // namespace zentilo
