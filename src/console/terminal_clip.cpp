/*
 * Cuts the renderer's output down to a terminal smaller than the screen model. apply goes through
 * the bytes once and keeps two cursors: the one the stream believes in, which may lie beyond the
 * edge, and the one the terminal has, 0 when not known. Cursor moves in the stream change only the
 * first; a real move is sent when something about to be output needs it. Both cursors carry over
 * from one call to the next.
 */
#include "console/terminal_clip.h"

#include <algorithm>

#include "console/screen_model.h"

namespace zentilo {
namespace {

constexpr char kEscape = '\x1b';

int utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

// The numeric parameters of a control sequence; a missing one is 0.
struct Parameters {
    int values[2] = {0, 0};
    int count = 0;
    bool privateMarker = false;
    int orOne(int index) const { return values[index] > 0 ? values[index] : 1; }
};

}  // namespace

void TerminalClip::setSize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    // One short side is enough: a 100 x 20 terminal is clipped as well.
    active_ = columns < kScreenColumns || rows < kScreenRows;
    // Clamped positions start at 1, so 0 matches none of them and forces the next move to be sent.
    shownColumn_ = shownRow_ = 0;
}

void TerminalClip::apply(std::string& bytes) {
    if (!active_) return;
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] == kEscape) {
            takeSequence(bytes, at, out);
        } else if (static_cast<unsigned char>(bytes[at]) < 0x20) {
            // Not something the renderer sends; where it leaves the terminal's
            // cursor is not worked out.
            out.push_back(bytes[at++]);
            shownColumn_ = shownRow_ = 0;
        } else {
            takeGlyph(bytes, at, out);
        }
    }
    // The cursor as near to where the screen has it as the terminal allows.
    moveShownCursor(out);
    bytes.swap(out);
}

void TerminalClip::moveShownCursor(std::string& out) {
    // On an 80 x 20 terminal a cursor on row 25 is shown on row 20.
    int column = std::clamp(column_, 1, columns_);
    int row = std::clamp(row_, 1, rows_);
    if (column == shownColumn_ && row == shownRow_) return;
    out += "\x1b[";
    appendNumber(out, row);
    out.push_back(';');
    appendNumber(out, column);
    out.push_back('H');
    shownColumn_ = column;
    shownRow_ = row;
}

void TerminalClip::takeGlyph(const std::string& in, std::size_t& at, std::string& out) {
    std::size_t length = std::min<std::size_t>(utf8Length(static_cast<unsigned char>(in[at])), in.size() - at);
    if (inside(column_, row_)) {
        moveShownCursor(out);
        out.append(in, at, length);
        if (column_ == columns_) {
            shownColumn_ = shownRow_ = 0;
        } else {
            ++shownColumn_;
        }
    }
    // A glyph that is left out still moves the stream's cursor, so the ones after it keep their
    // columns.
    at += length;
    ++column_;
}

void TerminalClip::takeSequence(const std::string& in, std::size_t& at, std::string& out) {
    std::size_t start = at++;
    if (at >= in.size() || in[at] != '[') {
        // Not a control sequence: passed on with the byte after the ESC.
        out.append(in, start, std::min<std::size_t>(2, in.size() - start));
        at = std::min(start + 2, in.size());
        return;
    }
    ++at;
    Parameters p;
    while (at < in.size() && in[at] >= 0x20 && in[at] < 0x40) {
        char ch = in[at++];
        // For 12;40 the digits build 12, the semicolon raises count to 2, and 40 goes into the
        // second value. The cap of 9999 keeps a long run of digits from overflowing, and the
        // digits of a third parameter are ignored.
        if (ch >= '0' && ch <= '9') {
            if (p.count == 0) p.count = 1;
            if (p.count <= 2) p.values[p.count - 1] = std::min(p.values[p.count - 1] * 10 + (ch - '0'), 9999);
        } else if (ch == ';') {
            p.count = std::max(p.count, 1) + 1;
        } else {
            p.privateMarker = true;
        }
    }
    char final = at < in.size() ? in[at++] : '\0';
    if (!p.privateMarker) {
        switch (final) {
            case 'H':
            case 'f':
                row_ = p.orOne(0);
                column_ = p.orOne(1);
                return;
            case 'C': column_ += p.orOne(0); return;
            case 'D': column_ = std::max(1, column_ - p.orOne(0)); return;
            case 'B': row_ += p.orOne(0); return;
            case 'A': row_ = std::max(1, row_ - p.orOne(0)); return;
            case 'G': column_ = p.orOne(0); return;
            case 'd': row_ = p.orOne(0); return;
            // Colours do not depend on where the cursor is, so they go out without a move first.
            case 'm': break;
            // An erase works from the cursor, so the terminal's cursor goes
            // where the renderer thinks it is first.
            default: moveShownCursor(out); break;
        }
    }
    out.append(in, start, at - start);
}

}  // namespace zentilo
