// A save set no save ever writes, as a damaged disk or a hand edit leaves it:
// cells of level 0, 6 and 255, limits out of their order, join flags of 2.
// The load takes it as it stands; the field paints with the odd levels in
// red; a step brings every cell back into 1..5 by the rule's 8-bit
// arithmetic; the screens that show levels and limits open over it. In the
// sanitizer build any read out of range on the way fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/files_fixture.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

constexpr int kLoadItem = 9;
constexpr int kStepItem = 1;
constexpr int kLoopItem = 2;
constexpr int kLimitsItem = 3;
constexpr int kEditorItem = 6;

// Limits 5, 3, 40, 20: a total below 5 lowers a level, from 5 to 39 it
// raises it, from 40 up it lowers it. The cell's own level counts (7 is not
// 0); the joins of 2 join nothing. Spare bytes and delay as a hand edit left them.
const std::string kDamagedSettings("\x05\x03\x28\x14\x07\xAA\x55\x07\x02\x02", 10);

struct DamagedCell {
    int column, row;
    CellLevel level;
};
const DamagedCell kDamagedCells[] = {
    {2, 4, 0}, {56, 4, 6}, {2, 21, 255}, {56, 21, 255}, {30, 12, 255}, {10, 15, 6}, {40, 8, 0},
};

std::string damagedField() {
    std::string bytes(kFieldCells, '\x01');
    for (const DamagedCell& c : kDamagedCells) {
        bytes[Field::index(c.column - layout::kFieldLeft, c.row - layout::kFieldTop)] = static_cast<char>(c.level);
    }
    return bytes;
}

// A field cell as drawField paints a level.
Cell fieldCell(CellLevel level) {
    return Cell{'@', static_cast<std::uint8_t>(colourNumber(levelColour(level))), false, blue};
}

bool isDamaged(int column, int row) {
    for (const DamagedCell& c : kDamagedCells) {
        if (c.column == column && c.row == row) return true;
    }
    return false;
}

class DamagedSave : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        dir->writeFile("zensave.cnf", kDamagedSettings);
        dir->writeFile("zensave.fld", damagedField());
        dir->writeFile("zensave.gnr", std::string("\x00\x00", 2));
        startUp();
        runMenuItem(kLoadItem, {});
    }

    // Every cell of the field area shows the live level as levelColour paints it.
    void expectFieldPainted(const char* when) const {
        for (int column = 0; column < kFieldColumns; ++column) {
            for (int row = 0; row < kFieldRows; ++row) {
                ASSERT_EQ(cell(layout::cellColumn(column), layout::cellRow(row)), fieldCell(game.liveField.at(column, row)))
                    << when << ": cell " << column << "," << row;
            }
        }
    }

    void expectLevelsInRange(const char* when) const {
        for (int column = 0; column < kFieldColumns; ++column) {
            for (int row = 0; row < kFieldRows; ++row) {
                CellLevel level = game.liveField.at(column, row);
                ASSERT_TRUE(level >= 1 && level <= 5) << when << ": level " << int(level) << " at " << column << "," << row;
            }
        }
    }
};

TEST_F(DamagedSave, LoadsAsItStandsAndPaintsTheOddLevelsRed) {
    EXPECT_EQ(std::memcmp(&game.settings, kDamagedSettings.data(), sizeof game.settings), 0);
    EXPECT_EQ(std::string(game.liveField.cells.begin(), game.liveField.cells.end()), damagedField());
    expectFieldPainted("after the load");
    for (const DamagedCell& c : kDamagedCells) {
        EXPECT_EQ(cell(c.column, c.row).text, red) << "level " << int(c.level) << " at " << c.column << "," << c.row;
    }
    EXPECT_EQ(cell(3, 4).text, blue) << "level 1 keeps its colour";
}

TEST_F(DamagedSave, AStepBringsEveryCellBackIntoRangeBy8BitArithmetic) {
    runMenuItem(kStepItem, {});
    EXPECT_EQ(std::string(game.priorField.cells.begin(), game.priorField.cells.end()), damagedField())
        << "the step starts from the loaded field";
    expectLevelsInRange("after one step");
    expectFieldPainted("after one step");
    EXPECT_EQ(textAt(12, 24, 4), "0001");

    struct Expected {
        const char* why;
        int column, row;
        CellLevel level;
    };
    const Expected cases[] = {
        // 3 neighbours (nothing joined) + its own 0: total 3 lowers it, 0 - 1 is 255, kept at 5.
        {"a 0 in the corner", 2, 4, 5},
        // 3 + its own 6: total 9 raises it to 7, kept at 5.
        {"a 6 in the corner", 56, 4, 5},
        // 8 + its own 255 is 263, 7 in 8 bits: raised, 255 + 1 is 0, taken up to 1.
        {"a 255 inside", 30, 12, 1},
        // 7 + 255 + its own 1 is 263, 7 in 8 bits: raised to 2 (a wider total would lower it).
        {"beside a 255", 31, 12, 2},
        {"beside a 255, diagonally", 29, 11, 2},
    };
    for (const Expected& c : cases) {
        EXPECT_EQ(game.liveField.at(c.column - layout::kFieldLeft, c.row - layout::kFieldTop), c.level) << c.why;
    }
}

TEST_F(DamagedSave, TheLoopStepsOnWithoutHarm) {
    menu.choice = kLoopItem;
    keyboard.queueKeys({kEnter});
    keyboard.queueKeyAfterPolls(kSpace, 6);
    runQueuedKeys();
    EXPECT_GE(game.state.generation, 5);
    expectLevelsInRange("after the loop");
    expectFieldPainted("after the loop");
}

TEST_F(DamagedSave, TheLimitsAndTheEditorOpenOverItAndLeaveItAsItIs) {
    runMenuItem(kLimitsItem, {kEnter});  // the exit entry is highlighted on opening
    runMenuItem(kEditorItem, {kEsc});
    EXPECT_EQ(game.settings.limit1, 5);
    EXPECT_EQ(game.settings.limit2, 3);
    EXPECT_EQ(std::string(game.liveField.cells.begin(), game.liveField.cells.end()), damagedField());
    expectFieldPainted("after the limits and the editor");
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) {
            if (!isDamaged(layout::cellColumn(column), layout::cellRow(row))) {
                ASSERT_EQ(game.liveField.at(column, row), 1) << column << "," << row;
            }
        }
    }
}

}  // namespace
}  // namespace zentilo
