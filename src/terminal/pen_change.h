#pragma once
// The SGR sequence from one set of colours to another.
#include <string>

#include "terminal/control_sequence.h"
#include "terminal/terminal_profile.h"
#include "console/screen_model.h"

namespace zentilo {

// How colours are written: the colour mode. Black is always a colour of its
// own (SGR 40 or the palette's black), never the terminal's default
// background, which a light theme shows white.
struct PenStyle {
    ColourMode colours = ColourMode::sixteen;
};

// The SGR that takes the colours in force (any, when not known) to the
// wanted ones, naming only the components that change: its parameters,
// priced and written from the same list. In monochrome the cells hold the
// look of monochromeLook(): a background other than 0 is reverse video (SGR
// 7 / 27), and no colour is sent.
class PenChange {
public:
    // Known: the terminal's colours are from; otherwise they are unknown.
    PenChange(bool known, const Cell& from, const Cell& to, PenStyle style = {});

    // ESC [ parameters separated by ';' m, or nothing.
    int length() const { return count_ == 0 ? 0 : 2 + digits_ + (count_ - 1) + 1; }

    void appendTo(std::string& out) const {
        if (count_ == 0) return;
        out += "\x1b[";
        for (int i = 0; i < count_; ++i) {
            if (i > 0) out.push_back(';');
            appendNumber(out, parameters_[i]);
        }
        out.push_back('m');
    }

private:
    void add(int parameter) {
        parameters_[count_++] = parameter;
        digits_ += digitCount(parameter);
    }
    void addColour(int pcColour, bool background, PenStyle style);
    void addIntensity(bool known, const Cell& from, const Cell& to);

    int parameters_[14];
    int count_ = 0;
    int digits_ = 0;
};

}  // namespace zentilo
