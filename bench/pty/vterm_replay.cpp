/*
 * Replays terminal bytes in libvterm and compares the cells and cursor it ends up with against a
 * screen model. Fed bytes accumulate in one terminal, so a comparison judges the effect of
 * everything fed so far. Expected colours are first built as the mode sends them, then both sides
 * are converted to RGB. Callers count columns and rows from 1, libvterm from 0.
 */
#include "vterm_replay.h"

#include <vterm.h>

#include "console/cp437.h"

namespace zentilo::bench {
namespace {

// Swaps bits 0 and 2: PC colours keep blue in bit 0 and red in bit 2, ANSI colours the reverse, so
// PC 1 becomes 4 and PC 3 becomes 6.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour a PC colour is sent as in the mode, as libvterm holds it.
VTermColor sentColour(int pc, bool background, ColourMode mode) {
    VTermColor colour;
    switch (mode) {
        case ColourMode::palette256: vterm_color_indexed(&colour, static_cast<uint8_t>(kPc256Colours[pc & 15])); break;
        case ColourMode::direct: {
            const std::uint32_t rgb = kPcRgbColours[pc & 15];
            vterm_color_rgb(&colour, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
            break;
        }
        default:
            // Only text keeps the bright bit here: PC 9 gives index 4 + 8 = 12 as text but 4 as
            // background.
            vterm_color_indexed(&colour, static_cast<uint8_t>(kAnsiOfPc[pc & 7] + (background ? 0 : pc & 8)));
            break;
    }
    return colour;
}

// Takes the colours by value because the conversion rewrites them in place; an indexed colour can
// then equal a direct one.
bool sameRgb(VTermScreen* screen, VTermColor a, VTermColor b) {
    vterm_screen_convert_color_to_rgb(screen, &a);
    vterm_screen_convert_color_to_rgb(screen, &b);
    return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

}  // namespace

VtermReplay::VtermReplay() : vt_(vterm_new(kScreenRows, kScreenColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
}

// The screen belongs to vt_, so freeing vt_ releases both.
VtermReplay::~VtermReplay() { vterm_free(vt_); }

void VtermReplay::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string VtermReplay::textAt(int column, int row, int length) const {
    std::string text;
    for (int at = column; at < column + length; ++at) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, at - 1}, &cell);
        const std::uint32_t ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        text.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    return text;
}

std::string VtermReplay::differenceFrom(const ScreenModel& model, ColourMode mode) const {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& want = model.at(column, row);
            VTermScreenCell got{};
            vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &got);
            const char32_t shownCh = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
            const bool sameBackground = sameRgb(screen_, got.bg, sentColour(want.background, true, mode));
            // Text in its background's own colour cannot be seen, so it counts as blank whatever
            // its character.
            const bool wantBlank = want.ch == ' ' || want.ch == 0 || want.text == want.background;
            const bool shownBlank = shownCh == U' ' || sameRgb(screen_, got.fg, got.bg);
            bool same = sameBackground;
            if (same && wantBlank) {
                same = shownBlank;
            } else if (same) {
                // Character 255 is a no-break space in code page 437: its text colour is not
                // compared, but its character and blink still are.
                same = shownCh == cp437ToUnicode(want.ch) && (got.attrs.blink != 0) == want.blink &&
                       (want.ch == 255 || sameRgb(screen_, got.fg, sentColour(want.text, false, mode)));
            }
            if (!same) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + " differs";
            }
        }
    }
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    if (pos.col + 1 != model.cursorColumn() || pos.row + 1 != model.cursorRow()) {
        return "the cursor stands at " + std::to_string(pos.col + 1) + "," + std::to_string(pos.row + 1);
    }
    return {};
}

}  // namespace zentilo::bench
