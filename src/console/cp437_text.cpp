/*
 * Walks the UTF-8 input one character at a time and appends one code page 437 byte for each, so
 * the result is never longer than the input.
 */
#include "console/cp437_text.h"

#include "console/cp437.h"

namespace zentilo {
namespace {

// Decodes one UTF-8 character starting at text[pos], advancing pos.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    auto byte = static_cast<unsigned char>(text[pos++]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    // Text that ends in the middle of a character stops the loop early instead of reading past the
    // end.
    for (; extra > 0 && pos < text.size(); --extra) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

}  // namespace

std::string cp437Text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, pos);
        out.push_back(static_cast<char>(cp < 0x80 ? cp : unicodeToCp437(cp).value_or('?')));
    }
    return out;
}

}  // namespace zentilo
