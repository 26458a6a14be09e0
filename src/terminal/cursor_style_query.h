#pragma once
// Asking the terminal for its cursor style, so that the program can give
// back exactly the player's own cursor, whatever it is.
#include <optional>
#include <string>

namespace zentilo {

// How long the terminal may take to answer: a terminal that answers at all
// does so within a few milliseconds, even over a network; one that does not
// delays the start by no more than this.
constexpr int kCursorStyleWaitMs = 50;

// Sends DECRQSS for the cursor style (ESC P $ q SP q ESC \) and, so that a
// terminal that answers everything but that is not waited for, a primary
// device attributes request (ESC [ c), which every terminal of the kind
// answers; then reads what comes until that answer or the time is up. The
// terminal must be in raw mode. Gives the DECSCUSR (ESC [ n SP q) that sets
// the style the terminal has now, or nothing without a valid answer. What
// else was read (keys typed meanwhile, the answers themselves) is appended to
// typedAhead, for the key decoder, which swallows the answers.
std::optional<std::string> askCursorStyle(std::string& typedAhead, int waitMs = kCursorStyleWaitMs);

// The DECSCUSR in a DECRQSS answer (ESC P 1 $ r n SP q ESC \) found in the
// bytes; nothing when there is none or it names no style.
std::optional<std::string> cursorStyleFromAnswer(const std::string& bytes);

}  // namespace zentilo
