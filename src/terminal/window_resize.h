#pragma once
// Asking a terminal window smaller than the screen to grow to it, and for
// its own size back at the end. The VTE-based terminals, konsole and others
// honour the request (XTWINOPS 8), and xterm where its window operations are
// allowed (allowWindowOps; stock xterm disallows them); GNU screen and tmux
// ignore it, so it is never sent there.
#include <string>

#include "terminal/terminal_size.h"

namespace zentilo {

// How long the window may take to grow before the program gives up on it.
constexpr int kResizeWaitMs = 300;

// ESC [ 8 ; rows ; columns t: the window asked to take the size.
std::string resizeRequest(TerminalSize size);

// Asks the window, of the given size, to grow to at least 80 x 25 (keeping
// what it has beyond that) and waits up to waitMs for its size to say so.
// True when it did.
bool askForScreenSize(TerminalSize now, int waitMs = kResizeWaitMs);

}  // namespace zentilo
