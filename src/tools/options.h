#pragma once
// The options screen.

namespace zentilo {

void runOptions();

}  // namespace zentilo
