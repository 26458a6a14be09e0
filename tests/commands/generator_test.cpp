// Menu item 7: the generated field as the screen shows it. The sequence of
// fields itself is tested on the game alone.
#include "commands/generator.h"

#include <gtest/gtest.h>

#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

class GeneratorCommand : public ProgramTest {};

TEST_F(GeneratorCommand, ShowsItsStatusTheFieldAndTheCounterAt0000) {
    game.state.generation = 123;
    generateField(game, console);
    EXPECT_EQ(game.state.generation, 0);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    EXPECT_EQ(textAt(25, 24, 34), cp("Generoin...                       "));
    // The first field of a run: level 5 at field cell (0, 6), 1 at (1, 0).
    EXPECT_EQ(cell(2, 10), (Cell{'@', lightCyan, false, blue}));
    EXPECT_EQ(cell(3, 4), (Cell{'@', blue, false, blue}));
    for (int column = 0; column < kFieldColumns; ++column) {
        for (int row = 0; row < kFieldRows; ++row) {
            ASSERT_EQ(cell(2 + column, 4 + row),
                      (Cell{'@', static_cast<std::uint8_t>(colourNumber(levelColour(game.liveField.at(column, row)))),
                            false, blue}))
                << column << "," << row;
        }
    }
}

}  // namespace
}  // namespace zentilo
