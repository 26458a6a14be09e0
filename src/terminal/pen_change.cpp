#include "terminal/pen_change.h"

namespace zentilo {
namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

PenChange::PenChange(bool known, const Cell& from, const Cell& to) {
    // Unknown colours may come with other attributes (bold, underline,
    // reverse) left by an earlier program: a reset clears them.
    if (!known) add(0);
    if (known ? from.blink != to.blink : to.blink) add(to.blink ? 5 : 25);
    if (!known || from.text != to.text) add((to.text & 8 ? 90 : 30) + kAnsiOfPc[to.text & 7]);
    if (!known || from.background != to.background) add(40 + kAnsiOfPc[to.background & 7]);
}

}  // namespace zentilo
