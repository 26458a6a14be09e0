#pragma once
// Start-up and the main loop.

namespace zentilo {

// Runs the program on the console device in use until the user quits; ends by
// returning (status 0) or by throwing ProgramExit.
void runProgram();

// Start-up: the console, the world, the default settings and the first screen.
void startUp();

// One pass of the main loop: highlight, status, park the cursor, read a key
// and act on it.
void runMainLoopPass();

}  // namespace zentilo
