#include "terminal/terminal_clip.h"

#include <algorithm>

#include "terminal/control_sequence.h"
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

}  // namespace

void TerminalClip::setSize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    active_ = columns < kScreenColumns || rows < kScreenRows;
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
        } else if (bytes[at] == '\r' || bytes[at] == '\n' || bytes[at] == '\b') {
            // Moves like the others: the next glyph shown is placed absolutely.
            if (bytes[at] == '\r') column_ = 1;
            if (bytes[at] == '\n') ++row_;
            if (bytes[at] == '\b') column_ = std::max(1, column_ - 1);
            ++at;
        } else if (bytes[at] == '\x0e' || bytes[at] == '\x0f') {
            out.push_back(bytes[at++]);  // the line-drawing set on or off: no move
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
    placeShownCursor(std::clamp(column_, 1, columns_), std::clamp(row_, 1, rows_), out);
}

void TerminalClip::placeShownCursor(int column, int row, std::string& out) {
    if (column == shownColumn_ && row == shownRow_) return;
    appendCursorPosition(out, column, row);
    shownColumn_ = column;
    shownRow_ = row;
}

void TerminalClip::takeGlyph(const std::string& in, std::size_t& at, std::string& out) {
    std::size_t length = std::min<std::size_t>(utf8Length(static_cast<unsigned char>(in[at])), in.size() - at);
    lastGlyph_.assign(in, at, length);
    placeGlyph(lastGlyph_, out);
    at += length;
}

void TerminalClip::placeGlyph(std::string_view glyph, std::string& out) {
    if (inside(column_, row_)) {
        moveShownCursor(out);
        out += glyph;
        if (column_ == columns_) {
            shownColumn_ = shownRow_ = 0;
        } else {
            ++shownColumn_;
        }
    }
    ++column_;
}

void TerminalClip::takeSequence(const std::string& in, std::size_t& at, std::string& out) {
    std::size_t start = at++;
    if (at >= in.size() || in[at] != '[') {
        // Not a control sequence: passed on with its intermediate bytes (the
        // ( or ) of a character set's designation) and the byte after them.
        while (at < in.size() && in[at] >= 0x20 && in[at] <= 0x2F) ++at;
        at = std::min(at + 1, in.size());
        out.append(in, start, at - start);
        return;
    }
    ++at;
    Parameters p;
    while (at < in.size() && in[at] >= 0x20 && in[at] < 0x40) {
        char ch = in[at++];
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
    std::string_view sequence(in.data() + start, at - start);
    if (!p.privateMarker && final == 'b' && !lastGlyph_.empty()) {
        for (int copies = p.orOne(0); copies > 0 && column_ <= kScreenColumns; --copies) placeGlyph(lastGlyph_, out);
        return;
    }
    if (!p.privateMarker && (moveCursor(final, p) || eraseClipped(final, p, sequence, out))) return;
    out += sequence;
}

bool TerminalClip::moveCursor(char final, const Parameters& p) {
    switch (final) {
        case 'H':
        case 'f':
            row_ = p.orOne(0);
            column_ = p.orOne(1);
            return true;
        case 'C':
        case 'a': column_ += p.orOne(0); return true;
        case 'D': column_ = std::max(1, column_ - p.orOne(0)); return true;
        case 'B':
        case 'e': row_ += p.orOne(0); return true;
        case 'A': row_ = std::max(1, row_ - p.orOne(0)); return true;
        case 'E':
            row_ += p.orOne(0);
            column_ = 1;
            return true;
        case 'F':
            row_ = std::max(1, row_ - p.orOne(0));
            column_ = 1;
            return true;
        case 'G':
        case '`': column_ = p.orOne(0); return true;
        case 'd': row_ = p.orOne(0); return true;
        default: return false;
    }
}

bool TerminalClip::eraseClipped(char final, const Parameters& p, std::string_view sequence, std::string& out) {
    const int mode = p.values[0];
    const bool rowShown = row_ <= rows_;
    const bool columnShown = column_ <= columns_;
    auto from = [&](int column, int row) {
        placeShownCursor(column, row, out);
        out += sequence;
    };
    switch (final) {
        case 'X':  // characters from the cursor on
            if (rowShown && columnShown) from(column_, row_);
            return true;
        case 'K':
            if (!rowShown || (mode == 0 && !columnShown)) return true;
            // To the start of the line, or the whole line: from the last
            // column when the cursor is beyond it.
            from(std::min(column_, columns_), row_);
            return true;
        case 'J':
            if (mode >= 2) return false;  // the whole display: the cursor plays no part
            if (mode == 1) {
                // Everything shown lies above a cursor below the terminal.
                if (!rowShown) {
                    out += "\x1b[2J";
                } else {
                    from(std::min(column_, columns_), row_);
                }
            } else if (rowShown && columnShown) {
                from(column_, row_);
            } else if (rowShown && row_ < rows_) {
                from(1, row_ + 1);  // the rest of this row is not shown
            }
            return true;
        default: return false;
    }
}

}  // namespace zentilo
