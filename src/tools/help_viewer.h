#pragma once
// The help viewer.

namespace zentilo {

void runHelp();

}  // namespace zentilo
