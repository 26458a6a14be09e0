// Writes, on standard output, the JavaScript module the browser tests take
// the screen's geometry from: where the field's cells and the menu's items
// stand, as the program's own layout puts them, so that the tests look
// where the program draws and never keep a copy of their own.
#include <cstdio>

#include "screen/layout.h"
#include "screen/menu_painting.h"
#include "sim/world.h"

namespace {

void constant(const char* name, int value) { std::printf("export const %s = %d;\n", name, value); }

}  // namespace

int main() {
    using namespace zentilo;
    std::printf("// Made by the build from the program's layout; do not edit.\n");
    constant("kFieldColumns", kFieldColumns);
    constant("kFieldRows", kFieldRows);
    constant("kFirstColumn", layout::cellColumn(0));
    constant("kLastColumn", layout::cellColumn(kFieldColumns - 1));
    constant("kFirstRow", layout::cellRow(0));
    constant("kLastRow", layout::cellRow(kFieldRows - 1));
    constant("kMenuColumn", layout::kPanelColumn);
    // The menu's items are numbered from 1, as the tests count them.
    std::printf("const kMenuItemRows = [");
    for (int item = 1; item <= kMenuItems; ++item) {
        std::printf("%s%d", item == 1 ? "" : ", ", layout::menuItemRow(item));
    }
    std::printf("];\nexport const menuItemRow = (item) => kMenuItemRows[item - 1];\n");
    return 0;
}
