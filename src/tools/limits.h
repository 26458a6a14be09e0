#pragma once
// The limits screen.

namespace zentilo {

void runLimits();

}  // namespace zentilo
