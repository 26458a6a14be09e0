#include "terminal/pen_change.h"

namespace zentilo {
namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void PenChange::addColour(int pcColour, bool background, PenStyle style) {
    switch (style.colours) {
        case ColourMode::monochrome: return;
        case ColourMode::eight:
            add((background ? 40 : 30) + kAnsiOfPc[pcColour & 7]);
            return;
        case ColourMode::sixteen:
            if (background) {
                add(40 + kAnsiOfPc[pcColour & 7]);
            } else {
                add((pcColour & 8 ? 90 : 30) + kAnsiOfPc[pcColour & 7]);
            }
            return;
        case ColourMode::palette256:
            add(background ? 48 : 38);
            add(5);
            add(kPc256Colours[pcColour & 15]);
            return;
        case ColourMode::direct: {
            const std::uint32_t rgb = kPcRgbColours[pcColour & 15];
            add(background ? 48 : 38);
            add(2);
            add(static_cast<int>(rgb >> 16));
            add(static_cast<int>(rgb >> 8 & 0xFF));
            add(static_cast<int>(rgb & 0xFF));
            return;
        }
    }
}

PenChange::PenChange(bool known, const Cell& from, const Cell& to, PenStyle style) {
    // Unknown colours may come with other attributes (bold, underline,
    // reverse) left by an earlier program: a reset clears them.
    if (!known) add(0);
    if (known ? from.blink != to.blink : to.blink) add(to.blink ? 5 : 25);
    if (style.colours == ColourMode::monochrome) {
        const bool reverse = to.background != 0;
        if (known ? reverse != (from.background != 0) : reverse) add(reverse ? 7 : 27);
        return;
    }
    if (style.colours == ColourMode::eight) {
        addIntensity(known, from, to);
        if (!known || (from.text & 7) != (to.text & 7)) addColour(to.text & 7, false, style);
    } else if (!known || from.text != to.text) {
        addColour(to.text, false, style);
    }
    if (!known || from.background != to.background) addColour(to.background, true, style);
}

// With eight colours bright text is bold; a dim colour after a bright one
// clears the intensity, which a colour of 30-37 never does by itself.
void PenChange::addIntensity(bool known, const Cell& from, const Cell& to) {
    const bool bright = (to.text & 8) != 0;
    if (known ? bright != ((from.text & 8) != 0) : bright) add(bright ? 1 : 22);
}

}  // namespace zentilo
