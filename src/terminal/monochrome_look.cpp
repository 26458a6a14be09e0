#include "terminal/monochrome_look.h"

namespace zentilo {
namespace {

// The PC colours the screens use for these looks.
constexpr std::uint8_t kBlack = 0, kBlue = 1, kLightGrey = 7, kDarkGrey = 8, kLightCyan = 11, kYellow = 14,
                       kWhite = 15;

// A field cell's glyph by the colour of its level (1 blue, 2 dark grey, 3
// light grey, 4 white, 5 light cyan); a colour no level has keeps the "@".
std::uint8_t levelGlyph(std::uint8_t colour) {
    switch (colour) {
        case kBlue: return ' ';
        case kDarkGrey: return '.';
        case kLightGrey: return ':';
        case kWhite: return 'o';
        case kLightCyan: return '@';
        default: return '@';
    }
}

}  // namespace

Cell monochromeLook(const Cell& cell) {
    const bool reverse = (cell.background != kBlack && cell.background != kBlue) ||
                         (cell.background == kBlack && cell.text == kYellow);
    Cell look;
    look.blink = cell.blink;
    look.text = reverse ? kBlack : kLightGrey;
    look.background = reverse ? kLightGrey : kBlack;
    if (cell.ch == '@' && cell.background == kBlue) {
        look.ch = levelGlyph(cell.text);
    } else if (cell.text == cell.background) {
        look.ch = ' ';
    } else {
        look.ch = cell.ch;
    }
    return look;
}

}  // namespace zentilo
