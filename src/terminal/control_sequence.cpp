#include "terminal/control_sequence.h"

namespace zentilo {

// Every number sent is below 1000.
void appendNumber(std::string& out, int value) {
    if (value >= 100) out.push_back(static_cast<char>('0' + value / 100));
    if (value >= 10) out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

int digitCount(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

void appendCsi(std::string& out, int value, char final) {
    out += "\x1b[";
    if (value != 1) appendNumber(out, value);
    out.push_back(final);
}

int csiLength(int value) { return 3 + (value != 1 ? digitCount(value) : 0); }

void appendCursorPosition(std::string& out, int column, int row) {
    out += "\x1b[";
    if (row != 1) appendNumber(out, row);
    if (column != 1) {
        out.push_back(';');
        appendNumber(out, column);
    }
    out.push_back('H');
}

int cursorPositionLength(int column, int row) {
    return 3 + (row != 1 ? digitCount(row) : 0) + (column != 1 ? 1 + digitCount(column) : 0);
}

}  // namespace zentilo
