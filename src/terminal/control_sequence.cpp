/*
 * Appends cursor sequences to the caller's string; the bytes written must match the lengths the
 * header's inline functions promise.
 */
#include "terminal/control_sequence.h"

namespace zentilo {

// Every number sent is below 1000.
void appendNumber(std::string& out, int value) {
    if (value >= 100) out.push_back(static_cast<char>('0' + value / 100));
    if (value >= 10) out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

void appendCsi(std::string& out, int value, char final) {
    out += "\x1b[";
    if (value != 1) appendNumber(out, value);
    out.push_back(final);
}

void appendCursorPosition(std::string& out, int column, int row) {
    out += "\x1b[";
    if (row != 1) appendNumber(out, row);
    // The semicolon belongs to the column: column 5 on row 1 gives ESC [ ; 5 H.
    if (column != 1) {
        out.push_back(';');
        appendNumber(out, column);
    }
    out.push_back('H');
}

}  // namespace zentilo
