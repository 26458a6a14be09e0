#pragma once
// A small model of a text terminal for the kinds libvterm does not emulate:
// one whose erases leave the default background (no bce, as GNU screen by
// default), the Linux console's intensity rule (SGR 90-97 set the bold flag,
// which 30-37 do not clear, and bold shows the bright colour), and an 8-bit
// terminal, where bytes 0x80-0x9F are C1 controls. It reads the sequences a
// terminal renderer sends (CUP, CUU/CUD/CUF/CUB, CHA, VPA, ED, EL, ECH, REP,
// SGR with reverse video, DECSTBM, CR, LF, BS, the VT100 line-drawing set by ESC (
// 0 / ESC ( B and by SO/SI with ESC ) 0) and notes anything else it is sent.
// Its default colours (-1) are whatever the user's theme has: a cell that
// should show black but holds -1 shows white on a light theme.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentilo::testing {

struct TerminalModelKind {
    bool backgroundErase = true;  // erases take the background in force
    bool linuxIntensity = false;  // 90-97 set bold; bold shows 30-37 bright
    bool utf8 = true;             // else 8-bit: 0x80-0x9F are C1 controls
    // Sequences the terminal's description lacks, which a renderer must not
    // send it: noted as problems when they come.
    bool columnRowMoves = true;   // CHA, VPA
    bool eraseCharacters = true;  // ECH
    bool repeat = true;           // REP
};

// A colour as the model holds it: -1 the default, 0-255 a palette index,
// kModelRgb | 0xRRGGBB a 24-bit one.
inline constexpr int kModelRgb = 0x1000000;

struct ModelCell {
    char32_t ch = U' ';       // UTF-8 decoded, or the byte in an 8-bit terminal
    bool lineDrawing = false; // written in the line-drawing set
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

class TerminalModel {
public:
    explicit TerminalModel(TerminalModelKind kind, int columns = 80, int rows = 25);

    void feed(std::string_view bytes);

    const ModelCell& at(int column, int row) const;
    // The foreground as the terminal shows it: with bold, a colour 0-7 as
    // its bright one, as both the Linux console and 8-colour terminals do.
    int shownForeground(int column, int row) const;
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // What the model met that a renderer should not send: C1 controls,
    // unknown sequences or controls. Empty when nothing.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void control(unsigned char byte);
    void glyph(char32_t ch);
    void escape(std::string_view bytes, std::size_t& at);
    void csi(std::string_view bytes, std::size_t& at);
    void sgr(const std::vector<int>& params);
    void erase(int fromColumn, int fromRow, int toColumn, int toRow);
    void lineFeed();
    ModelCell& cell(int column, int row) { return cells_[(row - 1) * columns_ + (column - 1)]; }

    TerminalModelKind kind_;
    int columns_, rows_;
    std::vector<ModelCell> cells_;
    int column_ = 1, row_ = 1;
    bool pendingWrap_ = false;
    int top_ = 1, bottom_;
    ModelCell pen_;
    bool g0LineDrawing_ = false, g1LineDrawing_ = false, shiftedOut_ = false;
    char32_t last_ = 0;
    bool lastLineDrawing_ = false;
    std::vector<std::string> problems_;
};

}  // namespace zentilo::testing
