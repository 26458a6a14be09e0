// Extended RLE: a save set out and back in byte for byte, and what the
// reader makes of hand-written files, right and wrong.
#include "explore/rle_pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "command_call.h"
#include "explore/explore_commands.h"
#include "explore/generated_fields.h"
#include "explore/save_set_directory.h"
#include "savefiles/save_set.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using testing::callCommand;
using testing::ScratchDirectory;

// The tests name files both through scratch and by bare relative names, so they count on the
// scratch directory being the working directory while they run.
class RleFiles : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    // Gives the raw bytes of one file of a set, so that sets are compared as they lie on disk and
    // not as they load.
    std::string saved(const std::string& directory, std::string_view name) {
        return scratch.readFile(directory + "/" + std::string(name));
    }
};

TEST_F(RleFiles, ExportThenImportGivesTheSameThreeFiles) {
    struct SetCase {
        const char* name;
        Game game;
    };
    Game generated;
    generated.liveField = generatedFields(1).back();
    Game odd;
    odd.liveField = generatedFields(7).back();
    // The order is the four limits, the delay, the two spare bytes, the self count and the two
    // edge joins, left-right first. Here the limits are 3, 30, 7 and 44, which do not rise, and
    // both joins are off.
    odd.settings = Settings{3, 30, 7, 44, 17, {5, 250}, 1, 0, 0};
    odd.state.generation = -123;
    Game raw;
    // The last cell of the last row and the first cell of the first one: the export has to carry a
    // cell at both ends of the field, with nothing but empty cells between them.
    raw.liveField.at(54, 17) = 5;
    raw.liveField.at(0, 0) = 2;
    // The self count is 7 and the joins are 2 and 255, so a text form that kept only yes or no for
    // them would lose the byte and fail the comparison.
    raw.settings = Settings{200, 0, 255, 1, 255, {0, 9}, 7, 2, 255};
    raw.state.generation = 9999;
    const SetCase cases[] = {{"a generated field, defaults", generated},
                             {"other settings, a negative counter", odd},
                             {"bytes the screens never write", raw},
                             {"an empty field", Game{}}};
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(scratch.file("from"));
        std::filesystem::create_directories(scratch.file("to"));
        writeSaveSetIn("from", c.game, "test");
        const testing::CommandResult exported = callCommand(kRleCommand, {"rle", "export", "from"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        scratch.writeFile("field.rle", exported.out);
        const testing::CommandResult imported = callCommand(kRleCommand, {"rle", "import", "field.rle", "to"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Nothing may be said here, because "to" holds no earlier set. An import over an existing
        // set does write a message, about the rescue set.
        EXPECT_EQ(imported.err, "");
        for (const char* name : {kSettingsFileName, kFieldFileName, kCounterFileName}) {
            EXPECT_EQ(saved("to", name), saved("from", name)) << name;
        }
        // Both directories go before the next case. A set left in "to" would be rescued by the
        // next import, and its message would break the check for empty messages.
        std::filesystem::remove_all(scratch.file("from"));
        std::filesystem::remove_all(scratch.file("to"));
    }
}

TEST_F(RleFiles, TheExportOfTheDefaultsReadsAsItShould) {
    Game game;
    game.liveField.at(0, 0) = 2;
    game.liveField.at(1, 0) = 2;
    game.liveField.at(2, 0) = 5;
    game.liveField.at(4, 3) = 3;
    writeSaveSetIn(".", game, "test");
    const testing::CommandResult exported = callCommand(kRleCommand, {"rle", "export"});
    // Row 0 holds levels 2, 2 and 5, written 2A and D. Then 3$ goes down from row 0 to row 3,
    // where four empty cells come before the level 3 cell, B. Empty cells at the end of a row and
    // empty rows at the end of the field are left out.
    EXPECT_EQ(exported.out,
              "#C zentilo limits=9,14,18,22 join-edges=lr,tb count-self=no delay=0 generation=0\n"
              "x = 55, y = 18\n"
              "2AD3$4.B!\n");
}

TEST_F(RleFiles, AFailedImportWritesNothing) {
    scratch.writeFile("bad.rle", "x = 3, y = 1\nA2E!\n");
    const testing::CommandResult result = callCommand(kRleCommand, {"rle", "import", "bad.rle"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "zentilo rle: bad.rle:2:3: state 'E' has no level: the levels are '.' and A to D (or b and o)\n");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"bad.rle"});
    const testing::CommandResult missing = callCommand(kRleCommand, {"rle", "import", "none.rle"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"bad.rle"});
    // The export looks for a set in the same directory, so its failure shows once more that
    // neither import left one behind.
    const testing::CommandResult noSet = callCommand(kRleCommand, {"rle", "export"});
    EXPECT_EQ(noSet.status, 1);
    EXPECT_NE(noSet.err.find("zensave.cnf: file not found"), std::string::npos) << noSet.err;
}

TEST_F(RleFiles, AnImportOverASetKeepsThatSetAsARescueSet) {
    const char* before = std::getenv("XDG_STATE_HOME");
    // The value is copied because the pointer from getenv may no longer hold once setenv has
    // changed the variable.
    const std::string saved = before ? before : "";
    setenv("XDG_STATE_HOME", scratch.file("state").c_str(), 1);
    Game old;
    old.liveField = generatedFields(3).back();
    writeSaveSetIn(".", old, "test");
    const std::string oldField = scratch.readFile(kFieldFileName);
    scratch.writeFile("one.rle", "x = 1, y = 1\nD!\n");
    const testing::CommandResult result = callCommand(kRleCommand, {"rle", "import", "one.rle"});
    // The variable is put back before the first assertion, since a failed ASSERT leaves the test
    // at once and later tests would then run with this test's state directory.
    if (before) setenv("XDG_STATE_HOME", saved.c_str(), 1); else unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("is kept as the rescue set"), std::string::npos) << result.err;
    // An empty field is level 1 in every cell, not 0. The single D of the pattern is level 5 and
    // lands in the middle: (55 - 1) / 2 = 27 and (18 - 1) / 2 = 8, rounded down.
    std::string field(kFieldCells, '\x01');
    field[Field::index(27, 8)] = 5;
    EXPECT_EQ(scratch.readFile(kFieldFileName), field);
    std::vector<std::filesystem::path> rescued;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("state/zentilo/rescue"))) {
        rescued.push_back(entry.path());
    }
    // One import makes one rescue set. The check also guards the rescued[0] below.
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(scratch.readFile((rescued[0] / kFieldFileName).string()), oldField);
}

TEST_F(RleFiles, AHeadersRuleIsIgnoredAndSaidSo) {
    scratch.writeFile("glider.rle", "#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbob$2bo$3o!\r\n");
    // The file is two-state, so --level says what its o cells become: level 3 here.
    const testing::CommandResult result = callCommand(kRleCommand, {"rle", "import", "--level", "3", "glider.rle"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("rule 'B3/S23' is ignored"), std::string::npos) << result.err;
    Game game;
    readSaveSetFrom(".", game);
    // Centred: columns 26-28, rows 7-9.
    EXPECT_EQ(game.liveField.at(27, 7), 3);
    // The second row, 2bo, has its one live cell in the third column, 26 + 2 = 28. The third row,
    // 3o, starts at column 26, and the b that opens the first row leaves 26, 7 empty at level 1.
    EXPECT_EQ(game.liveField.at(28, 8), 3);
    EXPECT_EQ(game.liveField.at(26, 9), 3);
    EXPECT_EQ(game.liveField.at(26, 7), 1);
}

// A hand-written file and what the reader makes of it: the cells (rows of
// '.' and A-D from the field's top left, every other cell empty), or the
// error's line and column and the start of its message.
struct ReadCase {
    const char* name;
    // Null for the cases whose text is built in the test, as it is too long to write out in the
    // table.
    const char* text;
    RleReadOptions options;
    std::vector<const char*> rows;
    // 0 marks a case that must be read without error; in the others, line and column count from 1.
    int line = 0;
    int column = 0;
    const char* message = "";
};

std::string rowOf(const Field& field, int row) {
    std::string text;
    for (int column = 0; column < kFieldColumns; ++column) {
        const CellLevel level = field.at(column, row);
        // Level 2 gives A and level 5 gives D, the letters of the format. A level outside 1 to 5
        // gives some other character, so it shows up as a mismatch.
        text += level == 1 ? '.' : static_cast<char>('A' + level - 2);
    }
    return text;
}

RleReadOptions at(int x, int y) {
    RleReadOptions options;
    options.at = std::pair{x, y};
    return options;
}

RleReadOptions cropped() {
    RleReadOptions options;
    options.crop = true;
    return options;
}

TEST(RleReader, HandWrittenFiles) {
    const std::string full(55, 'A');
    const std::string fullRow = "55A$";
    std::string tall = "x = 1, y = 19\n";
    // Odd rows are B and even ones C, so the 19 rows begin and end with C. Cropping to 18 rows
    // must drop one end, and the letters tell which: with the top kept, row 0 is C and row 17 is
    // B; with the bottom kept it would be the other way round.
    for (int i = 0; i < 19; ++i) tall += i % 2 ? "B$" : "C$";
    tall += "!\n";
    // The cases that must be read come first, then those that must fail. A line end only separates
    // runs, so A and 2B on two lines make ABB. In 2A2$, then $2B, the row ends add up to three and
    // the B cells stand in row 3. An error points to where reading stopped making sense: a count
    // of 3 at the end of its line is reported at column 2, where its cell should have been.
    const ReadCase cases[] = {
        {"multi-line runs", "x = 4, y = 2\nA\n2B\n$.\nD!\n", at(0, 0), {"ABB", ".D"}},
        {"run counts across row ends", "x = 4, y = 4\n2A2$\n$2B!", at(0, 0), {"AA", "", "", "BB"}},
        {"a trailing $", "x = 2, y = 1\n2D$!\n", at(0, 0), {"DD"}},
        {"CRLF lines", "x = 2, y = 2\r\nAB$\r\nCD!\r\n", at(0, 0), {"AB", "CD"}},
        {"spaces between runs", "x = 3, y = 1\n A . C !", at(0, 0), {"A.C"}},
        {"placed with --at", "x = 2, y = 1\nDD!", at(53, 17), {}},
        {"centred", "x = 3, y = 2\n3A$3B!", {}, {}},
        {"two-state, o at level 5", "x = 4, y = 1\no2bo!", at(0, 0), {"D..D"}},
        {"the whole field", nullptr, at(0, 0), {}},
        {"too large, cropped to its middle", nullptr, cropped(), {}},
        {"! missing", "x = 2, y = 1\nAA\n", {}, {}, 2, 3, "the pattern ends without '!'"},
        {"an unknown state", "x = 3, y = 1\nA\n.F!", {}, {}, 3, 2, "state 'F' has no level"},
        {"a state above X", "x = 3, y = 1\npA!", {}, {}, 2, 1, "state 'p' has no level"},
        {"too large", nullptr, {}, {}, 1, 1, "the pattern of 1 x 19 is larger than the field's 55 x 18"},
        {"too wide", "x = 56, y = 1\n56A!", {}, {}, 1, 1, "the pattern of 56 x 1 is larger"},
        {"not fitting where it is put", "x = 3, y = 1\n3A!", at(53, 0), {}, 1, 1, "the pattern of 3 x 1 does not fit"},
        {"empty", "", {}, {}, 1, 1, "no pattern"},
        {"only comments", "#C nothing\n\n", {}, {}, 2, 1, "no pattern"},
        {"no header", "3A!\n", {}, {}, 1, 1, "expected the header"},
        {"a row longer than x", "x = 2, y = 2\nA$3B!", {}, {}, 2, 4, "row 2 is longer than the header's x = 2"},
        {"more rows than y", "x = 2, y = 1\nA$B!", {}, {}, 2, 3, "more rows than the header's y = 1"},
        {"a count without a cell", "x = 3, y = 1\n3\nA!", {}, {}, 2, 2, "a run count must be followed"},
        {"a count of 0", "x = 3, y = 1\n0A!", {}, {}, 2, 1, "a run count of 0"},
        {"a huge count", "x = 3, y = 1\n99999999999A!", {}, {}, 2, 1, "run count too large"},
        {"a bad setting", "#C zentilo limits=9,14,18 delay=0\nx = 1, y = 1\nA!", {}, {}, 1, 19, "bad limits"},
        {"an unknown setting", "#C zentilo speed=3\nx = 1, y = 1\nA!", {}, {}, 1, 12, "unknown setting 'speed'"},
        {"a header item unknown", "x = 1, y = 1, z = 2\nA!", {}, {}, 1, 15, "unknown header item 'z'"},
        {"a stray byte", "x = 2, y = 1\nA\x01!", {}, {}, 2, 2, "unexpected byte 1"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A std::string must not be made from a null pointer, so a null text becomes an empty one
        // until it is built below.
        std::string text = c.text ? c.text : "";
        if (std::string(c.name) == "the whole field") {
            text = "x = 55, y = 18\n";
            for (int i = 0; i < 18; ++i) text += fullRow;
            text += "!";
        } else if (!c.text) {
            text = tall;
        }
        const RleReadResult result = readRle(text, c.options);
        if (c.line != 0) {
            ASSERT_FALSE(result.pattern);
            EXPECT_EQ(result.error.line, c.line);
            EXPECT_EQ(result.error.column, c.column);
            // rfind from position 0 matches only at the very start, so the table needs to give
            // just the beginning of each message.
            EXPECT_EQ(result.error.message.rfind(c.message, 0), 0u) << result.error.message;
            continue;
        }
        ASSERT_TRUE(result.pattern) << result.error.line << ":" << result.error.column << " " << result.error.message;
        const Field& field = result.pattern->field;
        const std::string name = c.name;
        if (name == "placed with --at") {
            // Columns 51 to 54. A pattern of width 2 put at column 53 ends exactly at the field's
            // edge, 53 + 2 = 55, and still fits.
            EXPECT_EQ(rowOf(field, 17).substr(51), "..DD");
        } else if (name == "centred") {
            // (55 - 3) / 2 = 26 columns and (18 - 2) / 2 = 8 rows in.
            EXPECT_EQ(rowOf(field, 8).substr(25, 5), ".AAA.");
            EXPECT_EQ(rowOf(field, 9).substr(25, 5), ".BBB.");
            // The six cells of the pattern are the only ones not at level 1, which leaves 984 of
            // the 990 and rules out strays elsewhere.
            EXPECT_EQ(std::count(field.cells.begin(), field.cells.end(), 1), kFieldCells - 6);
        } else if (name == "the whole field") {
            // The text ends each of the 18 rows with $, the last one too, and that final $ must
            // not count as a nineteenth row.
            for (int row = 0; row < kFieldRows; ++row) EXPECT_EQ(rowOf(field, row), full);
        } else if (name == "too large, cropped to its middle") {
            // Rows 0-18 of the pattern, 18 kept from the top: (18 - 19) / 2 is 0.
            EXPECT_EQ(rowOf(field, 0).substr(27, 1), "C");
            EXPECT_EQ(rowOf(field, 17).substr(27, 1), "B");
        } else {
            for (int row = 0; row < kFieldRows; ++row) {
                // Rows not listed are expected empty and short ones are filled up with dots to 55
                // columns, so cells that land to the right of the pattern or below it fail too.
                std::string expected = row < static_cast<int>(c.rows.size()) ? c.rows[row] : "";
                expected.resize(kFieldColumns, '.');
                EXPECT_EQ(rowOf(field, row), expected) << "row " << row;
            }
        }
        // Without a settings comment: the defaults and generation 0.
        Settings defaults;
        setDefaultSettings(defaults);
        EXPECT_EQ(settingsRecord(result.pattern->settings), settingsRecord(defaults));
        EXPECT_EQ(result.pattern->generation, 0);
    }
}

TEST(RleReader, TheSettingsCommentSetsEveryByte) {
    const RleReadResult result = readRle(
        "#O someone\n#C zentilo limits=5,10,15,20 join-edges=tb count-self=yes delay=3 spare=1,2 generation=77\n"
        "x = 1, y = 1\nD!\n",
        {});
    ASSERT_TRUE(result.pattern) << result.error.message;
    // The record is the four limits, the delay 3, the spare bytes 1 and 2, the self count 1, then
    // 0 for left-right and 1 for top-bottom. The length 10 is given because the ninth byte is zero
    // and would otherwise end the string early.
    EXPECT_EQ(settingsRecord(result.pattern->settings), std::string("\x05\x0a\x0f\x14\x03\x01\x02\x01\x00\x01", 10));
    EXPECT_EQ(result.pattern->generation, 77);
}

}  // namespace
}  // namespace zentilo
