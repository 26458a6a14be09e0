/*
 * Builds the key code table of an 8-bit locale by taking each byte from 0x80 up through iconv to
 * Unicode and from there to code page 437. Bytes that fail either step keep their 0.
 */
#include "terminal/input_charset.h"

#include <iconv.h>

#include "console/cp437.h"
#include "terminal/codeset_name.h"

namespace zentilo {
namespace {

// The Unicode character of one byte of the set; 0 when it holds none there.
char32_t decodeByte(iconv_t convert, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4];
    char* inAt = in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // Puts the converter back in its initial state, so no earlier byte affects this one.
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    // Only a result that fills all four bytes, one whole character, is accepted.
    if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0) return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24);
}

}  // namespace

InputCharset inputCharsetFor(const std::string& codeset) {
    InputCharset charset;
    if (isUtf8Codeset(codeset)) return charset;
    charset.utf8 = false;
    // With the byte order named, no byte order mark is written ahead of the character.
    iconv_t convert = iconv_open("UTF-32LE", codeset.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return charset;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char32_t code = decodeByte(convert, static_cast<unsigned char>(byte));
        if (code == 0) continue;
        if (const auto key = unicodeToCp437(code)) charset.upperHalf[byte - 0x80] = *key;
    }
    iconv_close(convert);
    return charset;
}

}  // namespace zentilo
