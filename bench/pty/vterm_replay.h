#pragma once
// A libvterm terminal of 80 x 25 that a stream is replayed in, to check that
// it shows exactly the screen it was made for, in the colour mode it was
// written in.
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "terminal/terminal_profile.h"

struct VTerm;
struct VTermScreen;

namespace zentilo::bench {

class VtermReplay {
public:
    VtermReplay();
    ~VtermReplay();
    VtermReplay(const VtermReplay&) = delete;
    VtermReplay& operator=(const VtermReplay&) = delete;

    void feed(std::string_view bytes);

    // Empty when the terminal shows the screen as a user sees it (glyphs,
    // colours as RGB, blink, cursor); else the first difference. A blank
    // shows only its background, in any text colour.
    std::string differenceFrom(const ScreenModel& model, ColourMode mode) const;

    // The cells from (column, row) on, their characters below 128 as they
    // are and any other as '?'.
    std::string textAt(int column, int row, int length) const;

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace zentilo::bench
