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

// What the terminal said of itself when asked at start.
struct TerminalAnswers {
    // The DECSCUSR (ESC [ n SP q) that sets the cursor style the terminal
    // has now; nothing without a valid answer.
    std::optional<std::string> cursorStyle;
    // DEC private mode 2026, synchronized output, is known to it (set or
    // reset), so a frame bracketed by it is shown whole.
    bool synchronizedOutput = false;
};

// Sends DECRQSS for the cursor style (ESC P $ q SP q ESC \), DECRQM for
// mode 2026 (ESC [ ? 2026 $ p) and, so that a terminal that answers
// everything but those is not waited for, a primary device attributes
// request (ESC [ c), which every terminal of the kind answers, last; then
// reads what comes until that answer or the time is up. The terminal must be
// in raw mode. What else was read (keys typed meanwhile, the answers
// themselves) is appended to typedAhead, for the key decoder, which swallows
// the answers.
TerminalAnswers askTerminal(std::string& typedAhead, int waitMs = kCursorStyleWaitMs);

// Mode 2026 reported as set or reset (ESC [ ? 2026 ; 1 or 2 $ y) in the
// bytes.
bool synchronizedOutputFromAnswer(const std::string& bytes);

// The DECSCUSR in a DECRQSS answer (ESC P 1 $ r n SP q ESC \) found in the
// bytes; nothing when there is none or it names no style.
std::optional<std::string> cursorStyleFromAnswer(const std::string& bytes);

}  // namespace zentilo
