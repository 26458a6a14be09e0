#pragma once
// The program's fixed texts are written in the sources as UTF-8; the screen
// holds code page 437 bytes.
#include <string>
#include <string_view>

namespace zentilo {

// Converts UTF-8 text to code page 437; characters the code page lacks
// become '?'.
std::string cp437Text(std::string_view utf8);

}  // namespace zentilo
