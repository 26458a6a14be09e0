#pragma once
// The quit prompt and the farewell.

namespace zentilo {

// Asks in the side panel whether to quit. ESC confirms: the screen is
// cleared, a modified game saved, the farewell written and quitRequested
// set. Any other key cancels and brings the menu back.
void confirmQuit();

}  // namespace zentilo
