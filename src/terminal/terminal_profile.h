#pragma once
// What the terminal the program draws on can do, and how the program draws on
// it: read once at start from the terminal's terminfo description (TERM),
// COLORTERM and the locale's character set, then handed to the renderer and
// to the terminal session. A default profile is the xterm-compatible set the
// program uses when TERM names nothing the database knows: 16 colours, UTF-8,
// erases in the background colour, every cursor move.
#include <array>
#include <cstdint>
#include <string>

#include "terminal/input_charset.h"

namespace zentilo {

// How colours are sent.
enum class ColourMode : std::uint8_t {
    eight,       // SGR 30-37 / 40-47; bright text as bold (SGR 1), dim as normal intensity (SGR 22)
    sixteen,     // SGR 30-37, 90-97 / 40-47: the terminal's own sixteen colours
    palette256,  // SGR 38;5 / 48;5: the nearest entries of the 256-colour set to the PC palette
    direct,      // SGR 38;2 / 48;2: the PC palette itself in 24-bit colour
    monochrome,  // no colours: normal and reverse video (SGR 7 / 27), the field's levels as glyphs
};

// Which colours the user asked for (--palette).
enum class PaletteChoice : std::uint8_t {
    pc,        // the PC palette wherever the terminal can show it
    terminal,  // the terminal's own sixteen (or eight) colours, as its theme has them
};

// The capabilities of the terminal's description that the renderer uses. The
// renderer writes ECMA-48 sequences itself; the description says which of
// them the terminal has. Only the strings that differ between terminals are
// kept as the description gives them.
struct TerminalCapabilities {
    std::string name;                // TERM as found in the database; empty: the default set
    bool addressable = true;         // cup in the ECMA-48 form: the program can run
    bool eraseCharacters = true;     // ech
    bool backgroundErase = true;     // bce: erased cells take the background colour in force
    bool columnRowMoves = true;      // hpa and vpa
    bool relativeMoves = true;       // cuu, cud, cuf and cub
    bool repeat = false;             // rep
    int colours = 16;                // colors (the database's number; -1 when it has none)
    bool directColour = false;       // RGB or Tc: the entry itself says 24-bit colour works
    // Ss with the blinking underline (3) and Se; empty when the entry has
    // no Ss/Se.
    std::string cursorShapeOn;
    std::string cursorShapeOff;
    // Sync with 1 and 2: what begins and ends a frame the terminal shows
    // whole (synchronized output); empty when the entry has no Sync.
    std::string synchronizeBegin;
    std::string synchronizeEnd;
    // The line-drawing set: enacs (sent once at start), smacs and rmacs, and
    // for each VT100 line-drawing character (acsc) the byte the terminal
    // wants for it; 0 when it has none. Empty strings: no line-drawing set.
    std::string enableLineDrawing;
    std::string lineDrawingOn;
    std::string lineDrawingOff;
    std::array<unsigned char, 128> lineDrawing{};

    bool hasLineDrawing() const { return !lineDrawingOn.empty() && !lineDrawingOff.empty(); }
};

// One glyph as it goes out: its bytes and whether they are sent in the
// line-drawing set.
struct OutGlyph {
    char bytes[4] = {'?', 0, 0, 0};
    std::uint8_t length = 1;
    bool lineDrawing = false;
};

// How each code page 437 byte goes out.
struct GlyphSet {
    std::array<OutGlyph, 256> glyphs{};
    bool utf8 = true;
};

// Every code page 437 glyph as its UTF-8 bytes, none through the line-drawing set.
GlyphSet utf8Glyphs();
// The glyphs for a locale's character set (nl_langinfo(CODESET)): UTF-8 as
// above; otherwise each glyph in that set where it holds it as one printable
// byte outside 0x80-0x9F, else through the terminal's line-drawing set where
// it has the glyph, else '?'. No byte 0x00-0x1F, 0x7F or 0x80-0x9F is ever
// part of a glyph, so nothing on the screen can become a control.
GlyphSet glyphsForCodeset(const std::string& codeset, const TerminalCapabilities& capabilities);

struct TerminalProfile {
    TerminalCapabilities capabilities;
    ColourMode colours = ColourMode::sixteen;
    GlyphSet glyphs = utf8Glyphs();
    InputCharset input;
};

// What the environment says of where the terminal runs, besides TERM.
struct TerminalSetting {
    const char* colorterm = nullptr;  // COLORTERM
    bool screenSession = false;       // STY is set: inside GNU screen
    bool tmuxSession = false;         // TMUX is set: inside tmux
};

// GNU screen: STY is set, or TERM names one of its entries.
bool insideScreen(const TerminalCapabilities& capabilities, const TerminalSetting& setting);
// GNU screen or tmux, which neither resize their window when asked.
bool insideMultiplexer(const TerminalCapabilities& capabilities, const TerminalSetting& setting);

// What the terminal really does where that differs from its entry: inside
// GNU screen an entry that claims xterm has screen's own set, without REP and
// without bce.
TerminalCapabilities asTheTerminalActs(TerminalCapabilities capabilities, const TerminalSetting& setting);

// The colours to send. Monochrome when the entry has fewer than 8 colours or
// none. 24-bit when COLORTERM says truecolor or 24bit and the terminal can act
// on it: not inside GNU screen (which keeps the outer COLORTERM but shows no
// 24-bit colour) unless the entry itself has RGB or Tc. Else the 256-colour
// set when the entry has 256 colours or more, else the terminal's own 16,
// or 8 (bright text as bold) when it has fewer than 16; screen's 8-colour
// entries get the 16, as screen passes SGR 90-97 on. PaletteChoice::terminal
// keeps the terminal's own 16 (or 8).
ColourMode chooseColours(const TerminalCapabilities& capabilities, PaletteChoice palette,
                         const TerminalSetting& setting);

// The whole profile from a terminal's entry, the setting, the palette choice
// and the locale's character set.
TerminalProfile profileFor(const TerminalCapabilities& capabilities, PaletteChoice palette,
                           const TerminalSetting& setting, const std::string& codeset);

// The terminal's description from the terminfo database (through libtinfo,
// nothing of curses' screen handling); the default set when the name is null,
// empty or not in the database.
TerminalCapabilities readTerminfo(const char* term);

// The setting as the environment gives it: COLORTERM, STY and TMUX.
TerminalSetting settingFromEnvironment();

// The whole profile from TERM, the setting and the locale's character set,
// which the caller has set with setlocale(LC_CTYPE, ""). This and
// readTerminfo live beside libtinfo (terminfo_lookup.cpp), which a build
// without a terminal database leaves out.
TerminalProfile profileFromEnvironment(PaletteChoice palette);

// The nearest entry of the xterm 256-colour set to each PC colour, and the PC
// colours themselves as 0xRRGGBB.
extern const std::array<int, 16> kPc256Colours;
extern const std::array<std::uint32_t, 16> kPcRgbColours;

}  // namespace zentilo
