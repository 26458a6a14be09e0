// The loop command: steps until a key, consumes that one key, and shows each
// generation before it looks for the next key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/loop.h"
#include "console/console.h"
#include "program/menu.h"
#include "screen/layout.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;
using layout::kPanelColumn;

// Runs the loop command on a scripted keyboard, whose key turns up after a set number of key
// tests, so that the number of steps is known exactly. Some tests start it with Enter from the
// menu and see what the menu receives afterwards; others call runLoop directly to look at the
// screen it leaves or at what was shown during the run.
class LoopCommand : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
        menu.choice = 2;
    }

    // Compares the item texts and not their colours, so the result does not depend on which item
    // is highlighted. Item 1 is on row 3, item 2 on row 5.
    bool menuShown() const {
        for (int item = 1; item <= kMenuItems; ++item) {
            if (textAt(kPanelColumn, 2 * item + 1, 16) != std::string(menuItemText(item))) return false;
        }
        return true;
    }
};

TEST_F(LoopCommand, StepsUntilAKeyAndConsumesIt) {
    struct Case {
        const char* what;
        std::uint8_t key;
    };
    const Case cases[] = {{"a letter", 'x'}, {"Enter does not start it again", kEnter},
                          {"Esc opens no quit prompt", kEsc}, {"space", kSpace}};
    for (const Case& c : cases) {
        SetUp();
        game.settings.baseDelay = 5;
        keyboard.queueKeys({kEnter});
        // Three key tests find nothing and each leads to a step; the fourth finds the key. That
        // gives generation 3 and three delays, together 300 ms at this base delay.
        keyboard.queueKeyAfterPolls(c.key, 3);
        runQueuedKeys();
        EXPECT_EQ(game.state.generation, 3) << c.what;
        // A key left over would reach the menu, where Enter would run the highlighted loop item
        // again.
        EXPECT_TRUE(keyboard.empty()) << c.what;
        EXPECT_EQ(keyboard.delays, 3) << c.what;
        EXPECT_EQ(keyboard.totalDelayMs, 300) << c.what;
        EXPECT_FALSE(quitConfirmed) << c.what;
        EXPECT_TRUE(menuShown()) << c.what;
        EXPECT_EQ(menu.choice, 2) << c.what;
    }
}

TEST_F(LoopCommand, ATypedAheadKeyMeansNoStep) {
    // The x is already waiting at the first key test, which comes before any step, so the game
    // stays unmodified.
    keyboard.queueKeys({kEnter, 'x'});
    runQueuedKeys();
    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(game.state.modified, 0);
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(LoopCommand, AnArrowLeavesItsScanCodeForTheMenu) {
    keyboard.queueKeys({kEnter});
    keyboard.queueKeyAfterPolls(kExtended, 2);
    // The loop takes just the extended code. The down code goes to the menu and moves the choice
    // from 2 to 3, whose row is 7.
    keyboard.queueKeys({kDown});
    runQueuedKeys();
    EXPECT_EQ(game.state.generation, 2);
    EXPECT_EQ(menu.choice, 3);
    EXPECT_EQ(cell(kPanelColumn, 7).background, brown);
}

TEST_F(LoopCommand, ShowsTheLoopStatusWhileItSteps) {
    keyboard.queueKeyAfterPolls('x', 1);
    runLoop(game, console);
    EXPECT_EQ(textAt(25, 24, 34), cp("Silmukka, paina jotain...         "));
    EXPECT_TRUE(game.state.modified);
    // After the loop, a step from the menu blanks the status line again.
    menu.choice = 1;
    runMenuChoice(game, menu, console, programFiles());
    EXPECT_EQ(game.state.generation, 2);
    EXPECT_EQ(textAt(25, 24, 34), std::string(34, ' '));
}

// Records the counter the user sees at every present and every key test.
class WatchingKeyboard : public ScriptedKeyboard {
public:
    void present(ScreenModel& model) override {
        ScriptedKeyboard::present(model);
        // Taken when the screen is presented, so a counter changed in the model but not yet
        // presented still counts as the old one.
        shown = counterOf(model);
    }
    bool keyWaiting() override {
        // Noted before the base class answers, so the test that finds the key is recorded too:
        // three empty polls give four entries.
        seenAtKeyTests.push_back(shown);
        return ScriptedKeyboard::keyWaiting();
    }

    std::string shown;
    std::vector<std::string> seenAtKeyTests;

private:
    static std::string counterOf(const ScreenModel& model) {
        std::string text;
        for (int column = 12; column < 16; ++column) text.push_back(static_cast<char>(model.at(column, 24).ch));
        return text;
    }
};

TEST_F(LoopCommand, EveryGenerationIsShownBeforeTheNextKeyTest) {
    // The start-up screen, shown on a watching device instead.
    WatchingKeyboard watching;
    Console watched{watching};
    watched.model() = console.model();
    watching.queueKeyAfterPolls('x', 3);
    runLoop(game, watched);
    EXPECT_EQ(watching.seenAtKeyTests, (std::vector<std::string>{"0000", "0001", "0002", "0003"}));
    EXPECT_TRUE(watching.empty());
}

}  // namespace
}  // namespace zentilo
