#pragma once
// The SGR sequence from one set of colours to another.
#include <string>

#include "terminal/control_sequence.h"
#include "terminal/terminal_profile.h"
#include "console/screen_model.h"

namespace zentilo {

// How colours are written: the colour mode, and whether the black background
// is sent as the terminal's default one (SGR 49). A terminal whose erases do
// not take the background colour erases to its default background; sending
// black as that default makes erased and written black cells look alike.
struct PenStyle {
    ColourMode colours = ColourMode::sixteen;
    bool blackIsDefault = false;
};

// The SGR that takes the colours in force (any, when not known) to the
// wanted ones, naming only the components that change: its parameters,
// priced and written from the same list.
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

    int parameters_[14];
    int count_ = 0;
    int digits_ = 0;
};

}  // namespace zentilo
