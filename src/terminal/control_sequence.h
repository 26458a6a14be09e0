#pragma once
// Writing ECMA-48 control sequences, and their length before they are
// written, so the renderer can choose the shortest way to say something.
#include <string>

namespace zentilo {

// A decimal number below 1000.
void appendNumber(std::string& out, int value);
int digitCount(int value);

// ESC [ value final; 1, every such sequence's default, is left out.
void appendCsi(std::string& out, int value, char final);
int csiLength(int value);

// CUP to (column, row), leaving out the parameters that are 1.
void appendCursorPosition(std::string& out, int column, int row);
int cursorPositionLength(int column, int row);

}  // namespace zentilo
