#pragma once
// What putting the terminal back takes, in a form a signal handler can use:
// the modes from before the program and the bytes that give the terminal its
// colours, cursor and size back, all made beforehand, so a handler only
// writes them and sets the modes, with async-signal-safe calls.
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string>

namespace zentilo {

struct RestoreRecord {
    termios modes{};  // as the terminal had them before the program
    bool haveModes = false;
    // Set while raw mode is in force: only then is there anything to put back.
    volatile std::sig_atomic_t active = 0;
    // The colours reset, the normal character set, the cursor shown in the
    // terminal's own shape.
    char leave[256] = {};
    std::size_t leaveLength = 0;
    // The window's own size asked back, where the program had it resized.
    char sizeBack[32] = {};
    std::size_t sizeBackLength = 0;

    void setLeave(const std::string& bytes) { keep(leave, sizeof leave, leaveLength, bytes); }
    void setSizeBack(const std::string& bytes) { keep(sizeBack, sizeof sizeBack, sizeBackLength, bytes); }

private:
    static void keep(char* buffer, std::size_t room, std::size_t& length, const std::string& bytes);
};

// The cursor to a fresh line below the picture, where the shell writes next.
inline constexpr char kParkForShell[] = "\x1b[999;1H\r\n";

// The record the handlers read: the terminal context's (terminal_context.h),
// which claims its place by compare-and-swap, while it lives; null before
// and after.
RestoreRecord* publishedRestoreRecord();

// For the crash handler: the terminal back from the record as it is, the
// cursor parked below the picture, with async-signal-safe calls only. The
// output is made non-blocking for the writes, so that a terminal that reads
// nothing cannot hold a dying program, and put back as it was for the shell
// that shares it.
void restoreFromRecordInHandler(RestoreRecord& record);

}  // namespace zentilo
