#pragma once
// How the bytes a terminal sends for characters are read: as UTF-8, or in an
// 8-bit locale one byte per character, each of the upper half through the
// locale's character set to the code page 437 key code of the same letter.
#include <array>
#include <cstdint>
#include <string>

namespace zentilo {

struct InputCharset {
    bool utf8 = true;
    // Outside UTF-8: the key code of each byte from 0x80 up; 0 where the
    // code page has no such character (it cannot be typed into the program).
    std::array<std::uint8_t, 128> upperHalf{};
};

// For a locale's character set (nl_langinfo(CODESET)): UTF-8 itself, or the
// table made through iconv. A set iconv does not know gives an empty table:
// only ASCII can then be typed.
InputCharset inputCharsetFor(const std::string& codeset);

}  // namespace zentilo
