// The field editor in a real terminal: the cell under the editor cursor
// blinks a white underscore while the editor waits, keys typed meanwhile act
// at once, and ESC brings the menu back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

using Clock = std::chrono::steady_clock;

class e2eEditor : public ZentiloE2eTest {
protected:
    // From the start-up menu: down to " Editori        " and Enter.
    [[nodiscard]] bool openEditor() {
        if (!startAtMenu()) return false;
        for (int i = 0; i < 5; ++i) term->send(keys::down);
        if (!waitForMenuAt(6)) return false;
        term->send(keys::enter);
        return term->waitForText(25, 24, "Editori") && term->waitForText(60, 21, "POISTUU       ");
    }

    struct Samples {
        int underscore = 0;  // the white underscore on blue
        int ownAt = 0;       // the cell's own "@" in the look given
        int other = 0;
        int cursorElsewhere = 0;
        std::string firstOther;
    };

    // Reads the terminal for a while and looks at the cell after every read
    // or quiet moment.
    Samples sample(int column, int row, const Look& ownLook, std::chrono::milliseconds period) {
        Samples s;
        auto end = Clock::now() + period;
        while (Clock::now() < end) {
            term->pump(std::chrono::milliseconds{20});
            if (cellsAre(*term, column, row, "_", Look{pc::white, pc::blue})) {
                ++s.underscore;
            } else if (cellsAre(*term, column, row, "@", ownLook)) {
                ++s.ownAt;
            } else {
                if (s.other++ == 0) s.firstOther = term->cell(column, row).text;
            }
            if (term->cursor() != std::make_pair(column, row)) ++s.cursorElsewhere;
        }
        return s;
    }
};

TEST_F(e2eEditor, TheCellUnderTheCursorBlinksAWhiteUnderscore) {
    ASSERT_TRUE(openEditor());
    EXPECT_TRUE(cellsAre(*term, 60, 3, "EDITORI       ", Look{pc::black, pc::lightGrey}));

    // An empty cell's "@" is blue on blue: the underscore comes and goes.
    Samples s = sample(2, 4, Look{pc::blue, pc::blue}, std::chrono::milliseconds{1200});
    EXPECT_GT(s.underscore, 0) << "the underscore was never seen";
    EXPECT_GT(s.ownAt, 0) << "the cell never showed its own \"@\"";
    EXPECT_EQ(s.other, 0) << "the cell showed \"" << s.firstOther << "\"";
    EXPECT_EQ(s.cursorElsewhere, 0);
    // Only the cell under the cursor blinks.
    EXPECT_TRUE(areaIs(*term, 3, 4, 56, 21, "@", Look{pc::blue, pc::blue}));
}

TEST_F(e2eEditor, KeysActAtOnceAndTheBlinkFollowsTheCursor) {
    ASSERT_TRUE(openEditor());
    term->send(keys::right);
    term->send("5");
    ASSERT_TRUE(term->waitFor([&] { return bool(cellsAre(*term, 3, 4, "@", Look{pc::lightCyan, pc::blue})); }));
    term->send(keys::down);

    Samples s = sample(3, 5, Look{pc::blue, pc::blue}, std::chrono::milliseconds{1200});
    EXPECT_GT(s.underscore, 0);
    EXPECT_GT(s.ownAt, 0);
    EXPECT_EQ(s.other, 0) << "the cell showed \"" << s.firstOther << "\"";
    // The cells left behind show their own "@" and nothing else.
    EXPECT_TRUE(cellsAre(*term, 2, 4, "@", Look{pc::blue, pc::blue}));
    EXPECT_TRUE(cellsAre(*term, 3, 4, "@", Look{pc::lightCyan, pc::blue}));

    term->send(keys::escape);
    ASSERT_TRUE(waitForMenuAt(6));
    EXPECT_TRUE(menuShows(6));
    EXPECT_TRUE(cellsAre(*term, 3, 4, "@", Look{pc::lightCyan, pc::blue}));
    EXPECT_TRUE(cellsAre(*term, 3, 5, "@", Look{pc::blue, pc::blue}));
    EXPECT_TRUE(cellsAre(*term, 12, 24, "0000", Look{pc::white, pc::black}));
}

}  // namespace
}  // namespace zentilo::e2e
