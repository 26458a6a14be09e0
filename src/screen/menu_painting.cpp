/*
 * Paints the menu on the console it is given and keeps no record of which item is highlighted: the
 * caller says so for each item, and after drawMenu it must highlight one itself.
 */
#include "screen/menu_painting.h"

#include <array>
#include <string>

#include "console/cp437_text.h"
#include "screen/painting.h"

namespace zentilo {

std::string_view menuItemText(int item) {
    // Built on the first call and kept, so the returned views outlive the call.
    static const auto texts = [] {
        constexpr std::array<const char*, kMenuItems> utf8 = {
            " Uusi sukupolvi ", " Silmukka       ", " Rajat          ", " Viive          ",
            " Valinnat       ", " Editori        ", " Generaattori   ", " Palauta        ",
            " Lataa          ", " Apua!!!        ", " Lopetus        ",
        };
        std::array<std::string, kMenuItems> converted;
        for (int i = 0; i < kMenuItems; ++i) converted[i] = cp437Text(utf8[i]);
        return converted;
    }();
    // item must be 1 to kMenuItems: item 1 reads texts[0], item 11 texts[10].
    return texts[item - 1];
}

void drawMenuItem(Console& console, int item, bool highlighted) {
    console.setBackground(highlighted ? Colour::brown : Colour::blue);
    console.setTextColour(Colour::white);
    console.moveCursor(layout::kPanelColumn, layout::menuItemRow(item));
    console.writeText(menuItemText(item));
}

void drawMenu(Console& console) {
    clearSidePanel(console);
    for (int item = 1; item <= kMenuItems; ++item) drawMenuItem(console, item, false);
}

}  // namespace zentilo
