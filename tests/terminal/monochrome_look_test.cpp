// The screens as a monochrome terminal shows them: reverse video marks
// exactly the highlighted texts (the title, the status line, the menu's and
// the limits screen's highlight, the quit prompt, the editor's panel), and
// no blank anywhere.
#include "terminal/monochrome_look.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace zentilo::testing {
namespace {

// Cells from left to right on a row that belong to a highlighted text.
struct Span {
    int left, right, row;
};

struct MonochromeScreen {
    const char* name;
    int menuItem;                    // the menu item opened, 0 for none
    std::vector<std::uint8_t> keys;  // then typed at the menu
    std::vector<Span> highlights;    // beside the title and the status line
};

const Span kTitle{1, 8, 1};      // "ZENTILO "
const Span kStatus{25, 58, 24};  // the status text

// The editor's grey panel: the side panel's rows 3 to 21.
std::vector<Span> editorPanel() {
    std::vector<Span> rows;
    for (int row = 3; row <= 21; ++row) rows.push_back({60, 78, row});
    return rows;
}

const MonochromeScreen kScreens[] = {
    {"menu", 0, {}, {{60, 75, 3}}},
    {"limits", 3, {}, {{60, 78, 25}}},
    {"quit prompt", 0, {kEsc}, {{60, 75, 3}, {60, 75, 4}, {60, 75, 5}, {60, 75, 6}, {60, 75, 7}, {60, 75, 8}}},
    {"editor", 6, {}, editorPanel()},
};

class MonochromeScreens : public ProgramTest {};

bool inSpans(const std::vector<Span>& spans, int column, int row) {
    for (const Span& span : spans) {
        if (span.row == row && column >= span.left && column <= span.right) return true;
    }
    return false;
}

bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255 || cell.text == cell.background; }

TEST_F(MonochromeScreens, ReverseExactlyTheHighlightedTextsAndNoBlank) {
    for (const MonochromeScreen& screen : kScreens) {
        SetUp();
        startUp();
        if (screen.menuItem != 0) {
            runMenuItem(screen.menuItem, screen.keys);
        } else {
            for (std::uint8_t key : screen.keys) keyboard.queueKeys({key});
            runQueuedKeys();
        }
        std::vector<Span> spans = screen.highlights;
        spans.push_back(kTitle);
        spans.push_back(kStatus);
        const ScreenModel& model = console.model();
        std::array<Cell, kScreenColumns * kScreenRows> looks;
        monochromeScreen(model, looks.data());
        int reversed = 0;
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                const Cell& cell = model.at(column, row);
                const bool wanted = inSpans(spans, column, row) && !blank(cell);
                const bool got = looks[(row - 1) * kScreenColumns + column - 1].background != 0;
                reversed += got;
                EXPECT_EQ(got, wanted) << screen.name << ": cell " << column << "," << row << " '" << cell.ch
                                       << "', text " << int(cell.text) << " on " << int(cell.background);
            }
        }
        EXPECT_GT(reversed, 8) << screen.name << ": the highlights show";
    }
}

}  // namespace
}  // namespace zentilo::testing
