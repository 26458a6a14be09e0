#include "terminal/monochrome_look.h"

#include "console/colour.h"

namespace zentilo {
namespace {

// The PC colours the screens use for these looks, as cells hold them.
constexpr std::uint8_t cellColour(Colour colour) { return static_cast<std::uint8_t>(colourNumber(colour)); }
constexpr std::uint8_t kBlack = cellColour(Colour::black), kBlue = cellColour(Colour::blue),
                       kLightGrey = cellColour(Colour::lightGrey), kDarkGrey = cellColour(Colour::darkGrey),
                       kLightCyan = cellColour(Colour::lightCyan), kYellow = cellColour(Colour::yellow),
                       kWhite = cellColour(Colour::white);

// Where the title, the status line and the side panel stand.
constexpr int kTitleRow = 1;
constexpr int kStatusRow = 24, kStatusFirstColumn = 25, kStatusLastColumn = 58;
constexpr int kPanelFirstColumn = 60;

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

bool showsGlyph(const Cell& cell) { return cell.ch != ' ' && cell.ch != 0 && cell.ch != 255 && cell.text != cell.background; }

bool yellowOnBlack(const Cell& cell) { return cell.background == kBlack && cell.text == kYellow; }

// The side panel holds light grey text on black: the limits screen, where
// yellow marks the chosen entry.
bool panelHasGreyText(const ScreenModel& model) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = kPanelFirstColumn; column <= kScreenColumns; ++column) {
            const Cell& cell = model.at(column, row);
            if (cell.background == kBlack && cell.text == kLightGrey && showsGlyph(cell)) return true;
        }
    }
    return false;
}

}  // namespace

Cell monochromeLook(const Cell& cell, bool highlighted) {
    Cell look;
    look.blink = cell.blink;
    if (cell.ch == '@' && cell.background == kBlue) {
        look.ch = levelGlyph(cell.text);
    } else if (cell.text == cell.background) {
        look.ch = ' ';
    } else {
        look.ch = cell.ch;
    }
    const bool reverse = highlighted && look.ch != ' ' && look.ch != 0 && look.ch != 255;
    look.text = reverse ? kBlack : kLightGrey;
    look.background = reverse ? kLightGrey : kBlack;
    return look;
}

void monochromeScreen(const ScreenModel& model, Cell* looks) {
    const bool panelHighlight = panelHasGreyText(model);
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = model.at(column, row);
            bool highlighted = cell.background != kBlack && cell.background != kBlue;
            if (yellowOnBlack(cell)) {
                highlighted = row == kTitleRow ||
                              (row == kStatusRow && column >= kStatusFirstColumn && column <= kStatusLastColumn) ||
                              (column >= kPanelFirstColumn && panelHighlight);
            }
            *looks++ = monochromeLook(cell, highlighted);
        }
    }
}

}  // namespace zentilo
