#pragma once
// What a test may find in the program's output: text, and the controls the
// program itself sends. Anything else would be a byte of a file, or a glyph,
// obeyed by the terminal as a control.
#include <string>
#include <string_view>

namespace zentilo::e2e {

enum class OutputCharset {
    utf8,   // glyphs in UTF-8; a C1 control encoded in UTF-8 is foreign
    ascii,  // an 8-bit locale: no byte from 0x80 up at all, the line-drawing set by ESC ( 0 and ESC ( B
};

// Empty when the output holds only text and the program's own controls: ESC
// [ with numeric parameters (and the space of the cursor-shape sequence, the
// $ of the question for a mode) and a final letter, the question for the
// cursor style (ESC P $ q SP q ESC \), carriage return, line feed and
// backspace (and, in ASCII, the line-drawing set's switch); else what was
// found where.
std::string foreignControl(std::string_view out, OutputCharset charset);

}  // namespace zentilo::e2e
