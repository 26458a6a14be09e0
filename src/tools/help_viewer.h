#pragma once
// The help viewer: the help text, 22 lines a page on the whole screen, until
// ESC at a page's prompt; then the normal screen is painted again.

namespace zentilo {

inline constexpr const char* kHelpFileName = "zentilo.txt";

void runHelp();

}  // namespace zentilo
