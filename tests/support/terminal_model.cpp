/*
 * Interprets the bytes a program sends to a terminal and keeps the screen they would produce, so
 * tests can compare cells instead of escape sequences. feed() splits the stream into control
 * bytes, glyphs and escape sequences; csi() moves the cursor, erases or hands colours to sgr(),
 * which changes the pen that glyph() stamps into cells. Cursor, pen, margins and the pending wrap
 * last from one feed to the next. Input the model does not accept is noted in problems_ and
 * reading goes on.
 */
#include "support/terminal_model.h"

#include <algorithm>

namespace zentilo::testing {

TerminalModel::TerminalModel(TerminalModelKind kind, int columns, int rows)
    : kind_(kind), columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)), bottom_(rows) {}

// Columns and rows count from 1: with 80 columns, (1, 2) is index 80.
const ModelCell& TerminalModel::at(int column, int row) const { return cells_[(row - 1) * columns_ + (column - 1)]; }

// Bold shows the eight basic colours bright, so 4 becomes 12. The default colour, -1, and colours
// from 8 up stay as they are.
int TerminalModel::shownForeground(int column, int row) const {
    const ModelCell& c = at(column, row);
    if (c.bold && c.foreground >= 0 && c.foreground < 8) return c.foreground + 8;
    return c.foreground;
}

// Each sequence and each UTF-8 character must be whole within one call; one cut off at the end is
// noted as a problem and is not continued by the next feed.
void TerminalModel::feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == 0x1b) {
            ++at;
            escape(bytes, at);
        } else if (byte < 0x20 || byte == 0x7f) {
            control(byte);
            ++at;
        } else if (byte < 0x80) {
            glyph(byte);
            ++at;
        } else if (!kind_.utf8) {
            // The byte is noted but still drawn as a glyph.
            if (byte < 0xA0) problems_.push_back("C1 control " + std::to_string(byte) + " at byte " + std::to_string(at));
            glyph(byte);
            ++at;
        } else {
            // A continuation byte, 0x80 to 0xBF, cannot start a character and gets length 1, which
            // counts as broken. Only that byte is skipped, so reading picks up again at the next
            // one.
            int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length == 1 || at + length > bytes.size()) {
                problems_.push_back("broken UTF-8 at byte " + std::to_string(at));
                ++at;
                continue;
            }
            // The shift leaves just the lead byte's payload bits. For C3 A9 the mask is 0x1F,
            // giving 3, and then 3 << 6 | 0x29 is 0xE9.
            char32_t code = byte & (0x7F >> length);
            for (int i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
            glyph(code);
            at += static_cast<std::size_t>(length);
        }
    }
}

void TerminalModel::control(unsigned char byte) {
    switch (byte) {
        case '\r': column_ = 1; pendingWrap_ = false; break;
        case '\n': lineFeed(); break;
        case '\b':
            // Back one column, never past the first; a pending wrap is dropped.
            if (!pendingWrap_ && column_ > 1) --column_;
            pendingWrap_ = false;
            break;
        // Shift out selects the G1 character set and shift in goes back to G0; glyph() looks at
        // this flag.
        case 0x0e: shiftedOut_ = true; break;
        case 0x0f: shiftedOut_ = false; break;
        default: problems_.push_back("control " + std::to_string(byte)); break;
    }
}

// The column is kept; going back to the first one takes a carriage return.
void TerminalModel::lineFeed() {
    pendingWrap_ = false;
    // Only the bottom margin scrolls. A cursor below the region moves down until the last row and
    // then stays there.
    if (row_ != bottom_) {
        row_ = std::min(row_ + 1, rows_);
        return;
    }
    // Runs from the top down, so each row is copied before it is overwritten. The row at the top
    // margin is lost.
    for (int row = top_; row < bottom_; ++row) {
        for (int column = 1; column <= columns_; ++column) cell(column, row) = cell(column, row + 1);
    }
    erase(1, bottom_, columns_, bottom_);
}

// A glyph in the last column leaves the cursor there with a wrap pending, and only the next glyph
// moves on. This lets the bottom right cell be filled without scrolling the screen.
void TerminalModel::glyph(char32_t ch) {
    if (pendingWrap_) {
        column_ = 1;
        lineFeed();
    }
    ModelCell& c = cell(column_, row_);
    // Copies all the pen's attributes, so the character and its set must be filled in afterwards.
    c = pen_;
    c.ch = ch;
    c.lineDrawing = shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_;
    // Remembered with its character set for the repeat sequence.
    last_ = ch;
    lastLineDrawing_ = c.lineDrawing;
    if (column_ == columns_) {
        pendingWrap_ = true;
    } else {
        ++column_;
    }
}

// Both ends are included and the stretch runs as text does: from (5, 2) to (3, 4) it clears row 2
// from column 5, all of row 3, and row 4 up to column 3.
void TerminalModel::erase(int fromColumn, int fromRow, int toColumn, int toRow) {
    ModelCell blank;
    // With background erase the blanks take the pen's background; otherwise they get the default
    // one.
    blank.background = kind_.backgroundErase ? pen_.background : -1;
    for (int row = fromRow; row <= toRow; ++row) {
        int first = row == fromRow ? fromColumn : 1;
        int last = row == toRow ? toColumn : columns_;
        for (int column = first; column <= last; ++column) cell(column, row) = blank;
    }
}

// On entry at is just past the ESC; on return it is past whatever was read of the sequence.
void TerminalModel::escape(std::string_view bytes, std::size_t& at) {
    if (at >= bytes.size()) {
        problems_.push_back("lone ESC at the end");
        return;
    }
    char next = bytes[at++];
    if (next == '[') {
        csi(bytes, at);
    } else if ((next == '(' || next == ')') && at < bytes.size()) {
        // '0' selects line drawing and 'B' ASCII, for G0 after '(' and for G1 after ')'.
        bool lineDrawing = bytes[at] == '0';
        if (bytes[at] != '0' && bytes[at] != 'B') problems_.push_back(std::string("character set ") + bytes[at]);
        (next == '(' ? g0LineDrawing_ : g1LineDrawing_) = lineDrawing;
        ++at;
    } else {
        problems_.push_back(std::string("ESC ") + next);
    }
}

void TerminalModel::csi(std::string_view bytes, std::size_t& at) {
    std::vector<int> params;
    std::string intermediates;
    bool inNumber = false;
    while (at < bytes.size()) {
        char ch = bytes[at];
        if (ch >= '0' && ch <= '9') {
            if (!inNumber) params.push_back(0);
            inNumber = true;
            // The cap keeps a long run of digits from overflowing the int.
            params.back() = std::min(params.back() * 10 + (ch - '0'), 9999);
        } else if (ch == ';') {
            // An empty parameter is stored as 0 to keep the positions: ";5" gives {0, 5}.
            if (!inNumber) params.push_back(0);
            inNumber = false;
        } else if (ch >= 0x20 && ch <= 0x3F) {
            // Takes in private markers such as '?' as well as true intermediates such as the
            // space.
            intermediates.push_back(ch);
        } else {
            break;
        }
        ++at;
    }
    if (at >= bytes.size()) {
        problems_.push_back("unfinished CSI");
        return;
    }
    char final = bytes[at++];
    // A missing parameter and a 0 both give the fallback, so "CSI H" goes to (1, 1).
    auto param = [&](std::size_t i, int fallback) {
        return i < params.size() && params[i] != 0 ? params[i] : fallback;
    };
    if (!intermediates.empty()) {
        if (intermediates == "?" && (final == 'h' || final == 'l') && param(0, 0) == 25) return;  // cursor shown
        if (intermediates == " " && final == 'q') return;  // cursor shape
        problems_.push_back("CSI " + intermediates + final);
        return;
    }
    if ((!kind_.columnRowMoves && (final == 'G' || final == 'd')) || (!kind_.eraseCharacters && final == 'X') ||
        (!kind_.repeat && final == 'b')) {
        // Noted, yet still carried out below, so the rest of the screen can go on being compared.
        problems_.push_back(std::string("CSI ") + final + ", which this terminal lacks");
    }
    // Cursor moves and erases drop a pending wrap. Repeats and colour changes put it back, since
    // they must not affect where the next glyph lands.
    const bool wasPending = pendingWrap_;
    pendingWrap_ = false;
    switch (final) {
        case 'H': row_ = std::clamp(param(0, 1), 1, rows_); column_ = std::clamp(param(1, 1), 1, columns_); break;
        case 'A': row_ = std::max(row_ - param(0, 1), 1); break;
        case 'B': row_ = std::min(row_ + param(0, 1), rows_); break;
        case 'C': column_ = std::min(column_ + param(0, 1), columns_); break;
        case 'D': column_ = std::max(column_ - param(0, 1), 1); break;
        case 'G': column_ = std::clamp(param(0, 1), 1, columns_); break;
        case 'd': row_ = std::clamp(param(0, 1), 1, rows_); break;
        case 'J':
            if (param(0, 0) == 2) {
                erase(1, 1, columns_, rows_);
            } else if (param(0, 0) == 0) {
                erase(column_, row_, columns_, rows_);
            } else {
                problems_.push_back("ED " + std::to_string(param(0, 0)));
            }
            break;
        case 'K':
            if (param(0, 0) != 0) problems_.push_back("EL " + std::to_string(param(0, 0)));
            // Any other mode has been noted above but is erased like mode 0, from the cursor to
            // the end of the row.
            erase(column_, row_, columns_, row_);
            break;
        // The count includes the cursor's own cell, hence the - 1, and the erase stops at the end
        // of the row.
        case 'X': erase(column_, row_, std::min(column_ + param(0, 1) - 1, columns_), row_); break;
        case 'b': {
            if (last_ == 0) problems_.push_back("REP with nothing before it");
            pendingWrap_ = wasPending;
            // The repeated glyph keeps the character set it was first drawn in, even if the set
            // was changed since. The active set is swapped for the loop and then put back.
            bool saved = shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_;
            (shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_) = lastLineDrawing_;
            for (int i = param(0, 1); i > 0; --i) glyph(last_);
            (shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_) = saved;
            break;
        }
        case 'm': sgr(params); pendingWrap_ = wasPending; break;
        case 'r':
            // Without parameters the region is the whole screen again. The cursor goes to the top
            // left in either case.
            top_ = param(0, 1);
            bottom_ = param(1, rows_);
            row_ = column_ = 1;
            break;
        default: problems_.push_back(std::string("CSI ") + final); break;
    }
}

void TerminalModel::sgr(const std::vector<int>& params) {
    // "CSI m" without parameters means a reset, the same as "CSI 0 m".
    std::vector<int> p = params.empty() ? std::vector<int>{0} : params;
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) {
            pen_ = ModelCell{};
        } else if (v == 1) {
            pen_.bold = true;
        } else if (v == 22) {
            pen_.bold = false;
        } else if (v == 7) {
            pen_.reverse = true;
        } else if (v == 27) {
            pen_.reverse = false;
        } else if (v == 5) {
            pen_.blink = true;
        } else if (v == 25) {
            pen_.blink = false;
        } else if (v >= 30 && v <= 37) {
            pen_.foreground = v - 30;
        } else if (v == 39) {
            pen_.foreground = -1;
        } else if (v >= 40 && v <= 47) {
            pen_.background = v - 40;
        } else if (v == 49) {
            pen_.background = -1;
        } else if (v >= 90 && v <= 97) {
            // The Linux console: the bold flag, which shows the colour bright.
            if (kind_.linuxIntensity) {
                // Code 94 becomes colour 4 with bold here and colour 12 elsewhere;
                // shownForeground() gives 12 for both. The difference shows when a later 22 clears
                // the bold, which dims the colour only here.
                pen_.foreground = v - 90;
                pen_.bold = true;
            } else {
                pen_.foreground = v - 90 + 8;
            }
        } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            int& target = v == 38 ? pen_.foreground : pen_.background;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                target = p[i + 2];
                // Skips the values just used, so that the 1 in "38;5;1" is not read again as bold.
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                // The three parts are packed as 0xRRGGBB under the marker: 255, 128, 0 gives
                // 0xFF8000.
                target = kModelRgb | p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
                i += 4;
            } else {
                // Nothing is skipped here, so the parameters that follow are read as codes of
                // their own.
                problems_.push_back("SGR " + std::to_string(v) + " without its colour");
            }
        } else {
            problems_.push_back("SGR " + std::to_string(v));
        }
    }
}

}  // namespace zentilo::testing
