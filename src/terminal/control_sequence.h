#pragma once
// Writing ECMA-48 control sequences, and their length before they are
// written, so the renderer can choose the shortest way to say something.
#include <string>

namespace zentilo {

// A decimal number below 1000. The lengths are inline: the renderer prices
// many moves for each it writes.
void appendNumber(std::string& out, int value);
inline int digitCount(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// ESC [ value final; 1, every such sequence's default, is left out.
void appendCsi(std::string& out, int value, char final);
inline int csiLength(int value) { return 3 + (value != 1 ? digitCount(value) : 0); }

// CUP to (column, row), leaving out the parameters that are 1.
void appendCursorPosition(std::string& out, int column, int row);
inline int cursorPositionLength(int column, int row) {
    return 3 + (row != 1 ? digitCount(row) : 0) + (column != 1 ? 1 + digitCount(column) : 0);
}

}  // namespace zentilo
