#pragma once
// Brings an xterm-compatible terminal from what it shows to what the screen
// model holds, sending only the cells that differ, with cursor moves and
// colour changes only where needed.
#include <array>
#include <string>

#include "console/screen_model.h"

namespace zentilo {

class TerminalRenderer {
public:
    // Appends the bytes that update the terminal to out and forgets the
    // model's effects.
    void render(ScreenModel& model, std::string& out);

    // The terminal's contents are unknown (it was resized, or the program was
    // stopped and continued): the next render repaints everything.
    void invalidate() { valid_ = false; }

private:
    void eraseAll(const Cell& blank, std::string& out);
    void moveTo(int column, int row, std::string& out);
    void setPen(const Cell& cell, std::string& out);
    void putCell(int column, int row, const Cell& cell, std::string& out);

    std::array<Cell, kScreenColumns * kScreenRows> shown_{};
    bool valid_ = false;
    // The terminal's cursor; 0 when not known (after the last column the
    // terminal waits to wrap, and where it then stands differs between them).
    int column_ = 0;
    int row_ = 0;
    bool penKnown_ = false;
    Cell pen_{};
};

}  // namespace zentilo
