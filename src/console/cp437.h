#pragma once
// Code page 437, the character set of the program's texts, and its mapping
// to Unicode for the terminal.
#include <cstdint>
#include <optional>

namespace zentilo {

// The Unicode code point shown for a code page 437 byte. Bytes 0-31 and 127
// map to their graphic glyphs (☺ ☻ ♥ … ⌂), never to control characters; 0 and
// 255 map to a blank and a no-break space.
char32_t cp437ToUnicode(std::uint8_t byte);

// The UTF-8 encoding of cp437ToUnicode(byte), 1 to 3 bytes, without a NUL.
struct Utf8Glyph {
    char bytes[4];
    std::uint8_t length;
};
const Utf8Glyph& cp437Utf8(std::uint8_t byte);

// The code page 437 byte that shows a typed character, if the code page holds
// it (printable ASCII and the accented and other characters from 128 up; the
// control glyphs of 1-31 and 127 are not typed characters).
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace zentilo
