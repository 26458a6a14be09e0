/*
 * Scans captured output byte by byte and stops at the first control outside a few accepted forms,
 * reporting what it is and its offset. An accepted sequence is skipped whole by moving the index
 * to its last byte, so the loop's increment lands on the next unread one. Longer forms are tried
 * before the general ESC [ rule, which would reject them.
 */
#include "e2e/output_controls.h"

#include <cctype>

namespace zentilo::e2e {
namespace {

bool isParameter(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) || ch == ';' || ch == '?' || ch == ' ' || ch == '$';
}

}  // namespace

std::string foreignControl(std::string_view out, OutputCharset charset) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto byte = static_cast<unsigned char>(out[i]);
        const std::string where = " at byte " + std::to_string(i);
        if (charset == OutputCharset::ascii && byte >= 0x80) return "byte " + std::to_string(byte) + where;
        // U+0080 to U+009F encode as C2 80 to C2 9F, so C2 9B is reported while C2 A2, the cent
        // sign, passes.
        if (charset == OutputCharset::utf8 && byte == 0xC2 && i + 1 < out.size() &&
            static_cast<unsigned char>(out[i + 1]) < 0xA0) {
            return "a C1 control (UTF-8)" + where;
        }
        if (byte == 0x1b) {
            std::size_t j = i + 1;
            if (charset == OutputCharset::ascii && j + 1 < out.size() && out[j] == '(' &&
                (out[j + 1] == '0' || out[j + 1] == 'B')) {
                i = j + 1;
                continue;
            }
            // The program's one string: the question for the cursor style.
            constexpr std::string_view kCursorStyleQuery = "P$q q\x1b\\";
            if (out.substr(j, kCursorStyleQuery.size()) == kCursorStyleQuery) {
                i = j + kCursorStyleQuery.size() - 1;
                continue;
            }
            if (j >= out.size() || out[j] != '[') return "ESC without [" + where;
            // For ESC [ 31;1m, j stops on the m, which must be a letter; output ending at 31;1 is
            // unfinished.
            for (++j; j < out.size() && isParameter(out[j]);) ++j;
            if (j >= out.size() || !std::isalpha(static_cast<unsigned char>(out[j]))) {
                return "an unfinished control sequence" + where;
            }
            i = j;
        } else if ((byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\b') || byte == 0x7f) {
            return "control byte " + std::to_string(byte) + where;
        }
    }
    return "";
}

}  // namespace zentilo::e2e
