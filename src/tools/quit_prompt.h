#pragma once
// The quit prompt and the farewell.

namespace zentilo {

void confirmQuit();

}  // namespace zentilo
