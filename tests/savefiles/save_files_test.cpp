// The three save files: their exact bytes after a save, and what a load
// brings back and paints.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/load.h"
#include "support/files_fixture.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"
#include "sim/world.h"

namespace zentilo {
namespace {

using namespace testing;

// The length is given because the text holds zero bytes: read as a C string it would end after the
// fourth byte.
const std::string kDefaultSettingsBytes("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10);
// Compared whole with dir->names(), so the order counts too, and one extra or absent name fails
// the test.
const std::vector<std::string> kSaveFileNames = {"zensave.cnf", "zensave.fld", "zensave.gnr"};

// The byte of the field file that holds a cell, counted as the file runs:
// down each column from the top, the columns from the left.
std::size_t fieldOffset(int column, int row) { return static_cast<std::size_t>((column - 2) * 18 + (row - 4)); }

// A field cell as drawField paints a level.
Cell fieldCell(CellLevel level) {
    // The level decides the foreground colour alone: a cell at level 2, for one, is a dark grey
    // '@' on blue.
    return Cell{'@', static_cast<std::uint8_t>(colourNumber(levelColour(level))), false, blue};
}

class SaveBytes : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        startUp();
    }
};

// The step takes the counter from 0 to 1 and gives the quit something to save; the settings keep
// their defaults.
TEST_F(SaveBytes, AfterOneDefaultStepFromGenerationZero) {
    runKeys({kEnter, kEsc, kEsc});  // " Uusi sukupolvi ", then quit
    ASSERT_TRUE(quitConfirmed);
    EXPECT_EQ(dir->names(), kSaveFileNames) << "exactly the three files, no temporaries left";
    EXPECT_EQ(dir->readFile("zensave.cnf"), kDefaultSettingsBytes);
    // An empty field stays empty under the default limits.
    EXPECT_EQ(dir->readFile("zensave.fld"), std::string(990, '\x01'));
    EXPECT_EQ(dir->readFile("zensave.gnr"), std::string("\x01\x00", 2));
}

TEST_F(SaveBytes, FieldColumnByColumnAndCounterLittleEndian) {
    // These cells mark the ends and the seam of the file's order: (0, 17) is byte 17, (1, 0)
    // follows as byte 18, and (54, 17) is 54 * 18 + 17 = 989, the last.
    game.liveField.at(0, 0) = 5;
    game.liveField.at(0, 1) = 4;
    game.liveField.at(0, 17) = 2;
    game.liveField.at(1, 0) = 3;
    game.liveField.at(54, 17) = 2;
    game.liveField.at(28, 8) = 0xC8;  // a byte from a damaged file goes out as it is
    struct Case {
        std::int16_t generation;
        std::string bytes;
    };
    // Low byte first, in two's complement: 300 is 0x012C and goes out as 2C 01, -2 is 0xFFFE and
    // goes out as FE FF.
    const Case counters[] = {
        {300, std::string("\x2C\x01", 2)},
        {9999, std::string("\x0F\x27", 2)},
        {-2, std::string("\xFE\xFF", 2)},
        {-32768, std::string("\x00\x80", 2)},
    };
    // From the second pass on, the save replaces the files of the pass before, so replacing is
    // covered as well as creating.
    for (const Case& c : counters) {
        game.state.generation = c.generation;
        // The save set is written from the game alone: it has no console to
        // paint on.
        PosixSaveStore(*files).save(game);
        EXPECT_EQ(dir->readFile("zensave.gnr"), c.bytes) << c.generation;
    }
    std::string field = dir->readFile("zensave.fld");
    ASSERT_EQ(field.size(), 990u);
    EXPECT_EQ(field[fieldOffset(2, 4)], 5);
    EXPECT_EQ(field[1], 4);
    EXPECT_EQ(field[17], 2);
    EXPECT_EQ(field[18], 3);
    EXPECT_EQ(field[989], 2);
    // Screen cell (30, 12) is at(28, 8), byte 28 * 18 + 8 = 512. The cast is needed where char is
    // signed, as 0xC8 would read as -56 there and never match.
    EXPECT_EQ(static_cast<std::uint8_t>(field[fieldOffset(30, 12)]), 0xC8);
    // The bounds are screen positions, 55 columns of 18 rows, which makes the 990 bytes. ASSERT
    // stops at the first wrong cell instead of reporting hundreds.
    for (int column = 2; column <= 56; ++column) {
        for (int row = 4; row <= 21; ++row) {
            ASSERT_EQ(static_cast<std::uint8_t>(field[fieldOffset(column, row)]), game.liveField.at(column - 2, row - 4))
                << column << "," << row;
        }
    }
    EXPECT_EQ(dir->names(), kSaveFileNames);
}

TEST_F(SaveBytes, SavingOverLongerFilesLeavesExactlyTheRecords) {
    // Each old file is longer than its record of 10, 990 or 2 bytes, so a save that wrote over the
    // start without cutting the rest would leave a tail of letters.
    dir->writeFile("zensave.cnf", std::string(300, 'c'));
    dir->writeFile("zensave.fld", std::string(5000, 'f'));
    dir->writeFile("zensave.gnr", std::string(40, 'g'));
    ::chmod("zensave.fld", 0640);
    game.state.generation = 7;
    PosixSaveStore(*files).save(game);
    EXPECT_EQ(dir->readFile("zensave.cnf"), kDefaultSettingsBytes);
    EXPECT_EQ(dir->readFile("zensave.fld"), std::string(990, '\x01'));
    EXPECT_EQ(dir->readFile("zensave.gnr"), std::string("\x07\x00", 2));
    // Replacing a file keeps its permissions, as writing over it would.
    struct stat info;
    ASSERT_EQ(::stat("zensave.fld", &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir->names(), kSaveFileNames);
}

TEST_F(SaveBytes, SpareBytesTravelFromALoadIntoTheNextSave) {
    // The sixth and seventh bytes are the spare ones, with values that the defaults, zero there,
    // could not produce by chance. The eighth is 2, neither 0 nor 1, and must also come back out
    // unaltered.
    const std::string loaded("\x03\x07\x0B\x2A\x05\xAB\xCD\x02\x00\x01", 10);
    dir->writeFile("zensave.cnf", loaded);
    dir->writeFile("zensave.fld", std::string(990, '\x02'));
    dir->writeFile("zensave.gnr", std::string("\x10\x00", 2));
    menu.choice = 9;
    runKeys({kEnter, kEsc, kEsc});  // " Lataa          ", then quit: not modified, nothing saved
    EXPECT_EQ(dir->readFile("zensave.cnf"), loaded);
    EXPECT_EQ(game.settings.spare[0], 0xAB);
    EXPECT_EQ(game.settings.spare[1], 0xCD);

    quitConfirmed = false;
    // One setting changes between load and save, so the first byte goes from 3 to 4 while the
    // other nine must match what was loaded.
    game.settings.limit1 = 4;  // as the limits screen would
    PosixSaveStore(*files).save(game);
    std::string saved = dir->readFile("zensave.cnf");
    ASSERT_EQ(saved.size(), 10u);
    EXPECT_EQ(saved[0], 4);
    EXPECT_EQ(saved.substr(1), loaded.substr(1)) << "bytes 6 and 7 above all";
}

TEST_F(SaveBytes, NothingIsWrittenWhenOnlyTheOptionsAndTheDelayChanged) {
    // " Viive          ": up twice, ESC; " Valinnat       ": no, yes, yes; then quit.
    runKeys({'P', 'P', 'P', kEnter, 'H', 'H', kEsc, 'P', kEnter, 'E', 'K', 'K', kEsc, kEsc});
    ASSERT_TRUE(quitConfirmed);
    // The screens did change the settings, so the test shows that they alone
    // do not make a save.
    EXPECT_EQ(game.settings.baseDelay, 2);
    EXPECT_EQ(game.settings.joinLeftRight, 0);
    EXPECT_EQ(game.settings.countSelf, 1);
    // The directory started empty, so any name here would come from the quit.
    EXPECT_TRUE(dir->names().empty());
    EXPECT_EQ(textAt(1, 2, 40), cp("Tämä oli Zentilo, elämää simuloiva peli."));
}

class Load : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        startUp();
    }
    void writeSave(const std::string& cnf, const std::string& fld, const std::string& gnr) {
        dir->writeFile("zensave.cnf", cnf);
        dir->writeFile("zensave.fld", fld);
        dir->writeFile("zensave.gnr", gnr);
    }
    // Starts again as a later run of the program would.
    void startAgain() {
        // The files stay while screen, world and settings go back to their starting values, so
        // what a later load shows can have come from the files alone.
        console.model() = ScreenModel{};
        initWorld(game);
        setDefaultSettings(game.settings);
        startUp();
    }
};

TEST_F(Load, ASaveLoadedInALaterRunGivesBackSettingsFieldAndCounter) {
    game.settings = Settings{5, 10, 20, 40, 12, {9, 8}, 1, 0, 1};
    for (int column = 2; column <= 56; ++column) {
        // Levels run from 1 to 5, moving by 1 down a column and by 3 across to the next, so rows
        // and columns swapped would show. The corners differ: (2, 4) gives 1 + 10 % 5 = 1, and
        // (56, 21) gives 1 + 189 % 5 = 5.
        for (int row = 4; row <= 21; ++row) game.liveField.at(column - 2, row - 4) = static_cast<CellLevel>(1 + (column * 3 + row) % 5);
    }
    game.state.generation = 1234;
    PosixSaveStore(*files).save(game);
    // Copies, because startAgain overwrites the game they are compared with.
    const Settings savedSettings = game.settings;
    const Field savedField = game.liveField;

    startAgain();
    menu.choice = 9;
    runKeys({kEnter});
    // Comparing the memory takes in the spare bytes along with the named settings.
    EXPECT_EQ(std::memcmp(&game.settings, &savedSettings, sizeof game.settings), 0);
    EXPECT_EQ(game.liveField.cells, savedField.cells);
    EXPECT_EQ(game.state.generation, 1234);
    EXPECT_EQ(textAt(12, 24, 4), "1234");
    // The field is painted.
    EXPECT_EQ(cell(2, 4), fieldCell(savedField.at(0, 0)));
    EXPECT_EQ(cell(56, 21), fieldCell(savedField.at(54, 17)));
    // A load leaves this flag as it finds it; the 0 was there before.
    EXPECT_EQ(game.state.modified, 0);
    EXPECT_EQ(menu.choice, 9);
}

TEST_F(Load, FilesLongerThanTheirRecordsLoad) {
    std::string fld(990, '\x03');
    fld[0] = 5;
    // The literal is split before "extra" because a hex escape takes every hex digit that follows:
    // \x00e would be one character, 0x0E.
    writeSave(std::string("\x01\x02\x03\x04\x05\x06\x07\x00\x00\x00" "extra", 15), fld + "\x04\x04\x04",
              std::string("\x2C\x01\x7F\x7F", 4));
    loadGame(game, console, saveStore());
    EXPECT_EQ(game.settings.limit1, 1);
    EXPECT_EQ(game.settings.joinTopBottom, 0);
    EXPECT_EQ(game.liveField.at(0, 0), 5);
    // The last cell is byte 989, a 3; a 4 here would mean the surplus bytes had been read into the
    // field.
    EXPECT_EQ(game.liveField.at(54, 17), 3);
    EXPECT_EQ(game.state.generation, 300);
    EXPECT_EQ(textAt(12, 24, 4), "0300");
}

TEST_F(Load, ALoadedCounterIsShownAsShowGenerationShowsIt) {
    struct Case {
        std::string bytes;
        std::int16_t generation;  // afterwards
        std::string shown;
    };
    // Above 9999 the counter itself becomes 0, not just its display. Negative values are kept, and
    // both show three zeros before the sign however long the number is.
    const Case cases[] = {
        {std::string("\x10\x27", 2), 0, "0000"},       // 10000
        {std::string("\xFF\x7F", 2), 0, "0000"},       // 32767
        {std::string("\xFB\xFF", 2), -5, "000-5"},     // -5
        {std::string("\x2E\xFB", 2), -1234, "000-1234"},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh start. The framework has already run SetUp before the first pass
        // and runs TearDown again after the last, so both must bear being called twice in a row.
        SetUp();
        writeSave(kDefaultSettingsBytes, std::string(990, '\x01'), c.bytes);
        loadGame(game, console, saveStore());
        EXPECT_EQ(game.state.generation, c.generation) << c.shown;
        EXPECT_EQ(textAt(12, 24, static_cast<int>(c.shown.size())), c.shown);
        TearDown();
    }
}

TEST_F(Load, RestoreAfterALoadBringsBackTheStartFieldOfThisRun) {
    std::string fld(990, '\x05');
    struct Case {
        const char* what;
        bool stepFirst;
        CellLevel expected;  // at (10, 10) after the restore
    };
    const Case cases[] = {{"a step from 0 in this run", true, 4}, {"no step in this run", false, 1}};
    for (const Case& c : cases) {
        SetUp();
        writeSave(kDefaultSettingsBytes, fld, std::string("\x09\x00", 2));
        // This is screen cell (10, 10), set before the step so that the snapshot holds a 4, unlike
        // the 5 that the load brings and the 1 of an untouched start field.
        game.liveField.at(8, 6) = 4;
        if (c.stepFirst) runKeys({kEnter});  // the step from 0 takes the snapshot
        menu.choice = 9;
        runKeys({kEnter});
        // Shows that the load did replace the field, so the restore below has something to undo.
        EXPECT_EQ(game.liveField.at(8, 6), 5) << c.what;
        menu.choice = 8;
        runKeys({kEnter});
        EXPECT_EQ(game.liveField.at(8, 6), c.expected) << c.what;
        EXPECT_EQ(game.liveField.at(28, 11), 1) << c.what;
        // The restore also resets the counter, which the load had set to 9.
        EXPECT_EQ(game.state.generation, 0) << c.what;
        TearDown();
    }
}

TEST_F(Load, ShowsLoadingAndLeavesTheRestAlone) {
    writeSave(kDefaultSettingsBytes, std::string(990, '\x02'), std::string("\x03\x00", 2));
    game.state.modified = 1;
    // Marks unlike the loaded level 2, so a load that copied its field into either of these would
    // wipe them out.
    game.startField.at(3, 1) = 3;
    game.priorField.at(4, 2) = 4;
    menu.choice = 4;
    // Paints the brown bar that must survive the load; loadGame is then called directly, without
    // the menu.
    drawMenuItem(console, 4, true);
    loadGame(game, console, saveStore());
    // The 34 columns end at 58, and the message is still there after the load has finished.
    EXPECT_EQ(textAt(25, 24, 34), cp("Lataan...                         "));
    EXPECT_EQ(cell(60, 9).background, brown) << "the side panel is not repainted";
    EXPECT_EQ(game.state.modified, 1);
    EXPECT_EQ(game.startField.at(3, 1), 3);
    EXPECT_EQ(game.priorField.at(4, 2), 4);
    EXPECT_EQ(menu.choice, 4);
    EXPECT_EQ(textAt(12, 24, 4), "0003");
    EXPECT_EQ(cell(40, 10), (Cell{'@', darkGrey, false, blue}));
}

}  // namespace
}  // namespace zentilo
