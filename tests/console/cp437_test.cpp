/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 glyphs against
 * one table written out as text. The table is expanded twice, as UTF-32 and as UTF-8, so both
 * outward conversions answer to the same source. The way back is checked as a round trip through
 * the outward one, then with characters that must have no byte.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zentilo {
namespace {

// The whole code page, byte 0 to 255, written out as text: 0 is a blank,
// 255 a no-break space.
#define ZENTILO_CODE_PAGE_TEXT                                                         \
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"                                                  \
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"               \
    "abcdefghijklmnopqrstuvwxyz{|}~⌂"                                                   \
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"                                  \
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"                                  \
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"

// The U prefix carries over to the adjoining literals, giving one element per byte value, so the
// index is the byte.
constexpr std::u32string_view kCodePoints = U"" ZENTILO_CODE_PAGE_TEXT;
// The length is counted up to the first NUL, so byte 0 has to stand here as a blank.
constexpr std::string_view kUtf8Text = "" ZENTILO_CODE_PAGE_TEXT;

TEST(Cp437, EveryByteShowsItsGlyph) {
    ASSERT_EQ(kCodePoints.size(), 256u);
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(byte)), kCodePoints[byte]) << "byte " << byte;
    }
}

TEST(Cp437, LettersAndFrameOfTheProgramTexts) {
    const struct {
        std::uint8_t byte;
        char32_t codePoint;
    } cases[] = {
        {177, U'▒'}, {132, U'ä'}, {142, U'Ä'}, {148, U'ö'}, {134, U'å'},
        {143, U'Å'}, {153, U'Ö'}, {130, U'é'}, {129, U'ü'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.codePoint) << "byte " << int(c.byte);
}

TEST(Cp437, Utf8GlyphsSpellTheCodePage) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        const Utf8Glyph& glyph = cp437Utf8(static_cast<std::uint8_t>(byte));
        // One byte for 'A', two for 'ä', three for '▒'.
        ASSERT_GE(glyph.length, 1) << "byte " << byte;
        ASSERT_LE(glyph.length, 3) << "byte " << byte;
        all.append(glyph.bytes, glyph.length);
    }
    EXPECT_EQ(all, kUtf8Text);
}

TEST(Cp437, TypedCharactersFindTheirByte) {
    // Bytes below 32 and 127 are left out because their glyphs are not typed; 255 must come back
    // as itself, not as the blank 32.
    for (int byte = 32; byte < 256; ++byte) {
        if (byte == 127) continue;
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << "byte " << byte;
    }
    EXPECT_EQ(unicodeToCp437(U'ä'), 132);
    EXPECT_EQ(unicodeToCp437(U'Ö'), 153);
}

TEST(Cp437, ControlGlyphsAndForeignCharactersAreNotTyped) {
    for (char32_t codePoint : {U'☺', U'♥', U'▼', U'⌂', U'\0', U'\x1b', U'\x7f', U'\u0085', U'€', U'😀', U'\U0010FFFF'}) {
        EXPECT_FALSE(unicodeToCp437(codePoint).has_value()) << "U+" << std::hex << std::uint32_t(codePoint);
    }
}

}  // namespace
}  // namespace zentilo
