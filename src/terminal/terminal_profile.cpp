#include "terminal/terminal_profile.h"

#include <iconv.h>

#include <cstring>
#include <string_view>

#include "console/cp437.h"
#include "terminal/codeset_name.h"

namespace zentilo {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey, then
// the bright eight.
const std::array<std::uint32_t, 16> kPcRgbColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The nearest of the 6 x 6 x 6 cube (16-231) and the grey ramp (232-255) to
// each PC colour; 16, not 0, for black, so that no entry depends on the
// terminal's theme.
const std::array<int, 16> kPc256Colours = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

namespace {

// The VT100 line-drawing character that stands for a code page 437 glyph the
// character set lacks: the shades as the checkerboard, the double and mixed
// box lines as the single ones; 0 when none does.
char lineDrawingFor(std::uint8_t cp437) {
    switch (cp437) {
        case 176: case 177: case 178: return 'a';
        case 219: return '0';
        case 179: case 186: return 'x';
        case 196: case 205: return 'q';
        case 218: case 201: case 213: case 214: return 'l';
        case 191: case 187: case 184: case 183: return 'k';
        case 192: case 200: case 212: case 211: return 'm';
        case 217: case 188: case 190: case 189: return 'j';
        case 195: case 204: case 198: case 199: return 't';
        case 180: case 185: case 181: case 182: return 'u';
        case 193: case 202: case 207: case 208: return 'v';
        case 194: case 203: case 209: case 210: return 'w';
        case 197: case 206: case 215: case 216: return 'n';
        case 248: return 'f';
        case 241: return 'g';
        case 243: return 'y';
        case 242: return 'z';
        case 227: return '{';
        case 156: return '}';
        case 249: case 250: return '~';
        case 4: return '`';
        case 26: return '+';
        case 27: return ',';
        case 24: return '-';
        case 25: return '.';
        default: return 0;
    }
}

// A byte that shows as a character in every 8-bit character set: printable
// ASCII, or the upper half past the C1 controls.
bool printableByte(unsigned char byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

bool startsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

}  // namespace

GlyphSet utf8Glyphs() {
    GlyphSet set;
    for (int byte = 0; byte < 256; ++byte) {
        const Utf8Glyph& utf8 = cp437Utf8(static_cast<std::uint8_t>(byte));
        OutGlyph& glyph = set.glyphs[byte];
        std::memcpy(glyph.bytes, utf8.bytes, sizeof glyph.bytes);
        glyph.length = utf8.length;
    }
    set.utf8 = true;
    return set;
}

GlyphSet glyphsForCodeset(const std::string& codeset, const TerminalCapabilities& capabilities) {
    if (isUtf8Codeset(codeset)) return utf8Glyphs();
    GlyphSet set;
    set.utf8 = false;
    iconv_t convert = iconv_open(codeset.c_str(), "UTF-32LE");
    for (int byte = 0; byte < 256; ++byte) {
        OutGlyph& glyph = set.glyphs[byte];
        const char32_t code = cp437ToUnicode(static_cast<std::uint8_t>(byte));
        if (code >= 0x20 && code < 0x7F) {
            glyph.bytes[0] = static_cast<char>(code);  // ASCII is in every set the program meets
            continue;
        }
        if (convert != reinterpret_cast<iconv_t>(-1)) {
            unsigned char in[4] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8),
                                   static_cast<unsigned char>(code >> 16), static_cast<unsigned char>(code >> 24)};
            char out[8];
            char* inAt = reinterpret_cast<char*>(in);
            char* outAt = out;
            std::size_t inLeft = sizeof in;
            std::size_t outLeft = sizeof out;
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
            // Only a glyph of one byte keeps the screen's columns: a
            // multi-byte character set's characters may be two columns wide.
            if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) &&
                outAt - out == 1 && printableByte(static_cast<unsigned char>(out[0]))) {
                glyph.bytes[0] = out[0];
                continue;
            }
        }
        if (capabilities.hasLineDrawing()) {
            const char vt100 = lineDrawingFor(static_cast<std::uint8_t>(byte));
            const unsigned char shown = vt100 != 0 ? capabilities.lineDrawing[static_cast<unsigned char>(vt100)] : 0;
            if (shown != 0 && printableByte(shown)) {
                glyph.bytes[0] = static_cast<char>(shown);
                glyph.lineDrawing = true;
                continue;
            }
        }
        glyph.bytes[0] = code == 0xA0 ? ' ' : '?';  // the no-break space shows as a blank
    }
    if (convert != reinterpret_cast<iconv_t>(-1)) iconv_close(convert);
    return set;
}

bool insideScreen(const TerminalCapabilities& capabilities, const TerminalSetting& setting) {
    return setting.screenSession || startsWith(capabilities.name, "screen");
}

bool insideMultiplexer(const TerminalCapabilities& capabilities, const TerminalSetting& setting) {
    return insideScreen(capabilities, setting) || setting.tmuxSession || startsWith(capabilities.name, "tmux");
}

TerminalCapabilities asTheTerminalActs(TerminalCapabilities capabilities, const TerminalSetting& setting) {
    if (setting.screenSession && startsWith(capabilities.name, "xterm")) {
        capabilities.repeat = false;
        capabilities.backgroundErase = false;
    }
    return capabilities;
}

ColourMode chooseColours(const TerminalCapabilities& capabilities, PaletteChoice palette,
                         const TerminalSetting& setting) {
    if (capabilities.colours < 8) return ColourMode::monochrome;
    const bool sixteen = capabilities.colours >= 16 || startsWith(capabilities.name, "screen");
    const ColourMode own = sixteen ? ColourMode::sixteen : ColourMode::eight;
    if (palette == PaletteChoice::terminal) return own;
    const std::string_view says = setting.colorterm != nullptr ? setting.colorterm : "";
    const bool believed = !insideScreen(capabilities, setting) || capabilities.directColour;
    if (believed && (says == "truecolor" || says == "24bit")) return ColourMode::direct;
    if (capabilities.colours >= 256) return ColourMode::palette256;
    return own;
}

TerminalProfile profileFor(const TerminalCapabilities& capabilities, PaletteChoice palette,
                           const TerminalSetting& setting, const std::string& codeset) {
    TerminalProfile profile;
    profile.capabilities = asTheTerminalActs(capabilities, setting);
    profile.colours = chooseColours(profile.capabilities, palette, setting);
    profile.glyphs = glyphsForCodeset(codeset, profile.capabilities);
    profile.input = inputCharsetFor(codeset);
    return profile;
}

}  // namespace zentilo
