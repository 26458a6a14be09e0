#pragma once
// The delay screen.

namespace zentilo {

void runDelay();

}  // namespace zentilo
