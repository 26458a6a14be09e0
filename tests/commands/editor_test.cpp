// The field editor opened from the menu: its panel, the cursor's moves and
// clamps, the level keys, clearing, leaving, and the paced idle paint.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/editor.h"
#include "console/colour.h"
#include "console/console.h"
#include "program/menu.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

constexpr int kEditorItem = 6;

// The number a cell of the screen model holds for a level's colour.
std::uint8_t levelColourNumber(CellLevel level) { return static_cast<std::uint8_t>(colourNumber(levelColour(level))); }

class Editor : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startUp();
        menu.choice = kEditorItem;
        // The idle paint polls three times a pass; a short limit ends an open
        // editor soon after its script.
        keyboard.idlePollLimit = 60;
    }

    // Opens the editor and types the keys. Without an ESC among them the
    // editor is still open afterwards, idling with the cursor on its cell.
    void edit(std::initializer_list<std::uint8_t> codes) {
        keyboard.queueKeys({kEnter});
        runKeys(codes);
    }
    void edit(const std::vector<std::uint8_t>& codes) { runMenuItem(kEditorItem, codes); }

    std::pair<int, int> consoleCursor() const { return {console.cursorColumn(), console.cursorRow()}; }

    // The screen as it stands, from now on shown on another device that also
    // supplies the keys.
    void showOn(ConsoleDevice& device) {
        const ScreenModel shown = console.model();
        console = Console(device);
        console.model() = shown;
    }
};

// A scripted keyboard that can run an action just before it hands over a
// chosen key: the action sees the screen and the game as the key before left
// them, and may change the console's state before the key is acted on.
class ActingKeyboard : public ScriptedKeyboard {
public:
    void queueKeyAfterAction(std::uint8_t code, std::function<void()> action) {
        actions_[reads_ + pending()] = std::move(action);
        queueKeys({code});
    }
    std::uint8_t readKey() override {
        std::uint8_t code = ScriptedKeyboard::readKey();
        auto action = actions_.find(reads_++);
        if (action != actions_.end()) {
            action->second();
            ++actionsRun;
        }
        return code;
    }

    int actionsRun = 0;

private:
    std::map<std::size_t, std::function<void()>> actions_;
    std::size_t reads_ = 0;
};

TEST_F(Editor, PanelIsABlackOnLightGreyBlockOfNineteenLines) {
    const char* panel[] = {
        "EDITORI       ", "              ", "LIIKUTA       ", "KOHDISTINTA   ", "NUOLINÄPPÄI-  ",
        "MILLÄ         ", "              ", "PAINA 1-5 NIIN", "SOLU SYNTYY   ", "              ",
        "PAINA <ENTER> ", "NIIN SOLU     ", "KEHITTYY      ", "              ", "<SPACE>       ",
        "TYHJÄÄ KENTÄN ", "              ", "<ESC>         ", "POISTUU       ",
    };
    edit({});
    for (int row = 1; row <= 25; ++row) {
        bool panelRow = row >= 3 && row <= 21;
        if (panelRow) {
            EXPECT_EQ(textAt(60, row, 14), cp(panel[row - 3])) << "row " << row;
        }
        for (int column = 60; column <= 78; ++column) {
            bool inBlock = panelRow && column <= 73;
            const Cell& c = cell(column, row);
            EXPECT_EQ(c.background, inBlock ? lightGrey : black) << column << "," << row;
            if (inBlock) {
                EXPECT_EQ(c.text, black) << column << "," << row;
            } else {
                EXPECT_EQ(c.ch, ' ') << column << "," << row;
            }
        }
    }
    EXPECT_EQ(textAt(25, 24, 34), statusText(StatusCode::editor));
    EXPECT_EQ(consoleCursor(), std::make_pair(2, 4));
}

TEST_F(Editor, CursorMovesByOneAndStopsAtTheEdges) {
    auto repeat = [](std::uint8_t code, int times) { return std::vector<std::uint8_t>(times, code); };
    auto join = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;
        int column, row;
    };
    const Case cases[] = {
        {"starts at the top left", {}, 2, 4},
        {"up at row 4", {kExtended, kUp}, 2, 4},
        {"left at column 2", {kExtended, kLeft}, 2, 4},
        {"arrows down and right", {kExtended, kDown, kExtended, kRight}, 3, 5},
        {"capitals move like arrows", {'P', 'P', 'M', 'H', 'M', 'M', 'K'}, 4, 5},
        {"lower case does nothing", {'P', 'M', 'h', 'p', 'k', 'm'}, 3, 5},
        {"down stops at row 21", repeat('P', 30), 2, 21},
        {"right stops at column 56", repeat('M', 70), 56, 4},
        {"back from the bottom right corner", join(join(repeat('P', 17), repeat('M', 54)), {'P', 'M', 'H', 'K'}),
         55, 20},
    };
    for (const Case& c : cases) {
        SetUp();
        edit(c.keys);
        EXPECT_EQ(consoleCursor(), std::make_pair(c.column, c.row)) << c.what;
        // A move paints nothing: the field stays empty "@"s.
        EXPECT_EQ(cell(c.column == 2 ? 3 : 2, 4), (Cell{'@', blue, false, blue})) << c.what;
    }
}

TEST_F(Editor, LevelKeysSetAndEnterCyclesTheCellUnderTheCursor) {
    struct Case {
        const char* what;
        CellLevel before;
        std::vector<std::uint8_t> keys;
        CellLevel after;
    };
    const Case cases[] = {
        {"3 sets level 3", 1, {'3'}, 3},
        {"digits replace each other", 1, {'5', '2', '4'}, 4},
        {"1 empties a cell", 4, {'1'}, 1},
        {"Enter on an empty cell gives 2", 1, {kEnter}, 2},
        {"four Enters from 1 give 5", 1, {kEnter, kEnter, kEnter, kEnter}, 5},
        {"Enter on 5 gives 1", 5, {kEnter}, 1},
        {"0 and 6 do nothing", 3, {'0', '6'}, 3},
        {"a loaded level 7 is left alone", 7, {kEnter}, 7},
        {"a loaded level 0 is left alone", 0, {kEnter}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.liveField.at(1, 1) = c.before;
        std::vector<std::uint8_t> keys = {'P', 'M'};
        for (auto key : c.keys) keys.push_back(key);
        keys.push_back(kEsc);
        edit(keys);
        EXPECT_EQ(game.liveField.at(1, 1), c.after) << c.what;
        EXPECT_EQ(cell(3, 5), (Cell{'@', levelColourNumber(c.after), false, blue})) << c.what;
        EXPECT_EQ(game.liveField.at(0, 0), 1) << c.what;
    }
}

TEST_F(Editor, SetCellLevelPaintsTheCellOnBlueAndLeavesTheCursorOnIt) {
    ActingKeyboard keys;
    showOn(keys);
    keys.queueKeys({kEnter, 'P', 'P', 'M'});
    // Whatever the colours and the cursor were when the level key came, the
    // cell is painted on the field's blue and the cursor stays on it.
    keys.queueKeyAfterAction('5', [&] {
        console.setBackground(Colour::black);
        console.moveCursor(70, 1);
    });
    keys.queueKeyAfterAction(kEnter, [&] {
        EXPECT_EQ(cell(3, 6), (Cell{'@', lightCyan, false, blue}));
        EXPECT_EQ(consoleCursor(), std::make_pair(3, 6));
        EXPECT_EQ(game.liveField.at(1, 2), 5);
    });
    keys.queueKeyAfterAction(kEsc, [&] {
        EXPECT_EQ(cell(3, 6), (Cell{'@', blue, false, blue}));
        EXPECT_EQ(consoleCursor(), std::make_pair(3, 6));
        EXPECT_EQ(game.liveField.at(1, 2), 1);
    });
    runQueuedKeys();
    EXPECT_EQ(keys.actionsRun, 3) << "the editor did not read every key";
    EXPECT_EQ(game.liveField.at(1, 2), 1);
    EXPECT_EQ(game.state.modified, 1) << "the editor did not leave";
}

TEST_F(Editor, SpaceEmptiesTheWholeFieldAndKeepsTheCursor) {
    game.liveField.at(0, 0) = 5;
    game.liveField.at(54, 17) = 3;
    game.liveField.at(28, 8) = 2;
    edit({'P', 'P', 'M', 'M', 'M', kSpace});
    for (auto level : game.liveField.cells) ASSERT_EQ(level, 1);
    EXPECT_EQ(cell(56, 21), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(cell(30, 12), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(consoleCursor(), std::make_pair(5, 6));
    // Still editing: a digit lands where the cursor stayed.
    keyboard.queueKeys({'4'});
    try {
        runEditor(game, console);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(game.liveField.at(0, 0), 4) << "the editor cursor starts again at the top left on entry";
}

TEST_F(Editor, EscAsFirstKeyLeavesTheFieldButMarksTheGameModified) {
    game.liveField.at(8, 6) = 4;
    game.priorField.at(9, 7) = 3;
    game.startField.at(10, 8) = 2;
    game.state.generation = 42;
    showGeneration(console, game.state.generation);
    const Field live = game.liveField, prior = game.priorField, start = game.startField;
    const Settings before = game.settings;
    edit({kEsc});
    EXPECT_EQ(game.state.modified, 1);
    EXPECT_EQ(game.liveField.cells, live.cells);
    EXPECT_EQ(game.priorField.cells, prior.cells);
    EXPECT_EQ(game.startField.cells, start.cells);
    EXPECT_EQ(0, std::memcmp(&game.settings, &before, sizeof game.settings));
    EXPECT_EQ(game.state.generation, 42);
    EXPECT_EQ(textAt(12, 24, 4), "0042");
    // The field is repainted, the menu is back with the main loop's highlight.
    EXPECT_EQ(cell(10, 10), (Cell{'@', white, false, blue}));
    EXPECT_EQ(cell(2, 4), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(textAt(60, 13, 16), menuItemText(kEditorItem));
    EXPECT_EQ(cell(60, 13).background, brown);
    EXPECT_EQ(textAt(60, 4, 14), std::string(14, ' '));
    EXPECT_EQ(textAt(25, 24, 34), statusText(StatusCode::menu));
    EXPECT_EQ(menu.choice, kEditorItem);
}

TEST_F(Editor, EditingLeavesTheCounterAlone) {
    game.state.generation = 7;
    showGeneration(console, game.state.generation);
    edit({'5', kEnter, 'P', kSpace, '3', kEsc});
    EXPECT_EQ(game.state.generation, 7);
    EXPECT_EQ(textAt(12, 24, 4), "0007");
    EXPECT_EQ(game.liveField.at(0, 1), 3);
}

// Keeps, for every wait and every key read, the cell under the console
// cursor as it was at that moment: what a terminal would show then (the
// console brings its device up to date before every wait and read).
class WatchingKeyboard : public ScriptedKeyboard {
public:
    struct Moment {
        char kind;  // 'W' for a wait, 'R' for a read
        Cell cell;
        int column, row;
        int waitMs;              // a wait's time
        std::uint8_t code;       // a read's key code
    };
    std::vector<Moment> moments;

    void present(ScreenModel& model) override {
        ScriptedKeyboard::present(model);
        shown_ = &model;
    }
    void waitForKey(int milliseconds) override {
        Moment m = now('W');
        m.waitMs = milliseconds;
        ScriptedKeyboard::waitForKey(milliseconds);
        moments.push_back(m);
    }
    std::uint8_t readKey() override {
        Moment m = now('R');
        m.code = ScriptedKeyboard::readKey();
        moments.push_back(m);
        return m.code;
    }

private:
    Moment now(char kind) {
        if (shown_ == nullptr) {
            ADD_FAILURE() << "a wait or read before the screen was shown";
            return Moment{kind, Cell{}, 0, 0, 0, 0};
        }
        int column = shown_->cursorColumn(), row = shown_->cursorRow();
        return Moment{kind, shown_->at(column, row), column, row, 0, 0};
    }

    const ScreenModel* shown_ = nullptr;
};

class EditorIdle : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        watcher = WatchingKeyboard{};
        watcher.idlePollLimit = 60;
        showOn(watcher);
        game.liveField.at(0, 0) = 3;
    }
    WatchingKeyboard watcher;
};

TEST_F(EditorIdle, BlinksAnUnderscoreAndEveryPassEndsOnTheCellsOwnAt) {
    const Cell underscore{'_', white, false, blue};
    const Cell ownAt{'@', lightGrey, false, blue};
    // The idle paint tests for a key once a pass and each of its two waits
    // polls once more, so these arrive before, inside and between passes.
    for (int polls : {1, 2, 3, 4, 5, 6, 10}) {
        SetUp();
        watcher.queueKeys({kEnter});
        watcher.queueKeyAfterPolls(kEsc, polls);
        runQueuedKeys();
        ASSERT_EQ(game.state.modified, 1) << polls << " polls: the editor did not leave";

        std::vector<WatchingKeyboard::Moment> waits;
        for (const auto& m : watcher.moments) {
            if (m.kind == 'W') waits.push_back(m);
        }
        ASSERT_FALSE(waits.empty()) << polls << " polls";
        ASSERT_EQ(waits.size() % 2, 0u) << polls << " polls: a pass stopped half way";
        for (std::size_t i = 0; i < waits.size(); ++i) {
            EXPECT_EQ(waits[i].cell, i % 2 == 0 ? underscore : ownAt) << polls << " polls, wait " << i;
            EXPECT_EQ(std::make_pair(waits[i].column, waits[i].row), std::make_pair(2, 4)) << polls << " polls";
            EXPECT_EQ(waits[i].waitMs, kIdleMarkMs) << polls << " polls";
        }
        // When the ESC is read the cell shows its own "@" with the cursor on it.
        const auto& read = watcher.moments.back();
        ASSERT_EQ(read.kind, 'R');
        EXPECT_EQ(read.code, kEsc);
        EXPECT_EQ(read.cell, ownAt) << polls << " polls";
        EXPECT_EQ(std::make_pair(read.column, read.row), std::make_pair(2, 4)) << polls << " polls";
    }
}

TEST_F(EditorIdle, NoIdlePaintBetweenTheTwoCodesOfAnArrow) {
    watcher.queueKeys({kEnter});
    watcher.queueKeyAfterPolls(kExtended, 4);
    watcher.queueKeys({kDown});
    watcher.queueKeyAfterPolls(kEsc, 4);
    runQueuedKeys();
    std::string kinds;
    for (const auto& m : watcher.moments) {
        if (m.kind == 'W') kinds += 'W';
        if (m.kind == 'R') kinds += m.code == kExtended ? '0' : m.code == kDown ? 'D' : 'R';
    }
    EXPECT_NE(kinds.find("W0D"), std::string::npos) << kinds;
    // The idle paint after the move marks the new cell.
    bool sawNewCell = false;
    for (const auto& m : watcher.moments) {
        if (m.kind == 'W' && m.column == 2 && m.row == 5) sawNewCell = true;
    }
    EXPECT_TRUE(sawNewCell) << kinds;
}

TEST_F(EditorIdle, KeysAlreadyWaitingAreHandledWithoutAnyWait) {
    watcher.queueKeys({kEnter, '5', 'P', '4', kEsc});
    runQueuedKeys();
    for (const auto& m : watcher.moments) EXPECT_NE(m.kind, 'W');
    EXPECT_EQ(watcher.totalKeyWaitMs, 0);
    EXPECT_EQ(game.liveField.at(0, 0), 5);
    EXPECT_EQ(game.liveField.at(0, 1), 4);
}

}  // namespace
}  // namespace zentilo
