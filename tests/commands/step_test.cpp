// Menu item 1 and the loop's step: the step as the screen shows it, the
// status text it is given, the counter and the whole field.
#include "commands/step.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/painting.h"
#include "sim/world.h"
#include "support/program_fixture.h"

namespace zentilo {
namespace {

using namespace testing;

class StepCommand : public ProgramTest {};

TEST_F(StepCommand, PaintsCountsAndMarksModified) {
    game.liveField.at(0, 0) = 5;
    nextGeneration(game, console, StatusCode::blank);
    EXPECT_EQ(textAt(25, 24, 34), std::string(34, ' '));
    EXPECT_EQ(textAt(12, 24, 4), "0001");
    EXPECT_EQ(cell(2, 4), (Cell{'@', white, false, blue}));  // now level 4
    EXPECT_EQ(cell(56, 21), (Cell{'@', blue, false, blue}));
    EXPECT_EQ(game.priorField.at(0, 0), 5);
    EXPECT_TRUE(game.state.modified);

    nextGeneration(game, console, StatusCode::loop);
    EXPECT_EQ(textAt(25, 24, 34), cp("Silmukka, paina jotain...         "));
    EXPECT_EQ(textAt(12, 24, 4), "0002");
}

TEST_F(StepCommand, TheWrapFrom9999Shows0000AndTheNextStep0001) {
    game.state.generation = 9999;
    nextGeneration(game, console, StatusCode::blank);
    EXPECT_EQ(textAt(12, 24, 4), "0000");
    nextGeneration(game, console, StatusCode::blank);
    EXPECT_EQ(textAt(12, 24, 4), "0001");
}

}  // namespace
}  // namespace zentilo
