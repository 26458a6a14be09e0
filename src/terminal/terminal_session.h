#pragma once
// The terminal for as long as the program runs on it: raw mode, the
// program's cursor, the signal handlers, and the terminal put back as it was
// on every way out: an end, a stop and a crash.
#include <termios.h>

#include <optional>
#include <string>

#include "terminal/terminal_context.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"

namespace zentilo {

// Raw mode for as long as it lives: no echo, no line editing, no CR/NL
// translation, Ctrl-C still a signal (it becomes Ctrl-Break). While it lives
// the signal handlers are in place, and where the profile has a cursor shape
// (Ss/Se) and the terminal says which shape it has when asked at start, the
// cursor is the PC's blinking underline: the terminal gets that shape back
// on every way out, and while the program is stopped. A terminal that does
// not say gets no shape at all, so the player's own is never replaced.
// The same question asks whether the terminal shows a frame whole
// (synchronized output, DEC private mode 2026). What the crash handler
// needs to put the terminal back the session keeps in the context's record;
// the handlers and the record are the context's, which outlives it.
class TerminalSession {
public:
    // sizeToGiveBack: the window's own size, where the program had it grown.
    explicit TerminalSession(TerminalContext& context, const TerminalProfile& profile = {},
                             std::optional<TerminalSize> sizeToGiveBack = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Ends the session: resets the colours, shows the cursor in the
    // terminal's shape, on a blank line below the picture when the program
    // ends on a signal, asks for the window's own size back, restores the
    // saved modes (at once when ending on a signal: the terminal may never
    // drain) and puts back the signal actions from before. Once only.
    void restore();

    // Ctrl-Z: restores the terminal, parks its cursor below the picture,
    // stops the process and, once it is continued, puts raw mode back. The
    // screen must then be repainted.
    void suspend();
    // After a stop by someone else: raw mode again (the shell may have
    // changed the modes meanwhile).
    void resume();

    // What came from the keyboard while the session asked the terminal for
    // its cursor, for the key decoder; given once.
    std::string takeTypedAhead();

    // What begins and ends a frame that the terminal shows whole: the
    // entry's Sync, or mode 2026 where the terminal said it knows it; empty
    // where neither.
    const std::string& frameBegin() const { return frameBegin_; }
    const std::string& frameEnd() const { return frameEnd_; }

private:
    void leaveRawMode(bool parkCursor);
    void enterRawMode();

    termios rawModes_{};
    std::string enter_;  // the program's cursor shape
    std::string frameBegin_, frameEnd_;
    std::string typedAhead_;
    TerminalContext& context_;
    RestoreRecord& record_;
    bool ended_ = false;
};

}  // namespace zentilo
