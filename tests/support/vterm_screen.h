#pragma once
// A libvterm terminal of 80 x 25 that the renderer's bytes are fed into, so a
// test can compare what a real terminal emulator shows with the screen model.
#include <string>
#include <string_view>

#include "console/screen_model.h"

struct VTerm;
struct VTermScreen;

namespace zentilo::testing {

class VtermScreen {
public:
    VtermScreen(int columns = kScreenColumns, int rows = kScreenRows);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);

    struct Shown {
        char32_t ch;
        int foreground;  // ANSI index 0-15, -1 for the default colour
        int background;  // ANSI index 0-15, -1 for the default colour
        bool blink;
    };
    Shown at(int column, int row) const;
    int cursorColumn() const;
    int cursorRow() const;

    // Empty when the terminal shows the model exactly (glyphs, colours, blink,
    // cursor); otherwise the first difference, described. In a window of
    // fewer columns or rows, its top left and the cursor as near to the
    // model's as the window allows.
    std::string differenceFrom(const ScreenModel& model, int columns = kScreenColumns, int rows = kScreenRows) const;

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace zentilo::testing
