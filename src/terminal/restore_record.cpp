/*
 * Prepares the bytes that put the terminal back and later replays them from a signal handler.
 * Copying into fixed arrays beforehand leaves the replay nothing to allocate, and the active flag
 * decides whether it runs at all.
 */
#include "terminal/restore_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "terminal/signal_flags.h"
#include "terminal/terminal_output.h"

namespace zentilo {
namespace {

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written <= 0) return;  // full or gone: nothing more can be done for it
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

}  // namespace

void RestoreRecord::keep(char* buffer, std::size_t room, std::size_t& length, const std::string& bytes) {
    // Bytes that do not fit are dropped whole, as half an escape sequence would garble what
    // follows: with room 32, 32 bytes are kept and 33 give length 0.
    length = bytes.size() < room ? bytes.size() : 0;  // a description that long is no terminal's
    for (std::size_t i = 0; i < length; ++i) buffer[i] = bytes[i];
}

RestoreRecord* publishedRestoreRecord() { return gSignalReach.restoreRecord.load(); }

void restoreFromRecordInHandler(RestoreRecord& record) {
    if (!record.active) return;
    // Cleared before the first write, so a further call returns at once.
    record.active = 0;
    int flags = fcntl(kOutputFd, F_GETFL);
    if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags | O_NONBLOCK);
    writeAll(kOutputFd, record.leave, record.leaveLength);
    writeAll(kOutputFd, kParkForShell, sizeof kParkForShell - 1);
    writeAll(kOutputFd, record.sizeBack, record.sizeBackLength);
    if (flags >= 0) fcntl(kOutputFd, F_SETFL, flags);
    if (record.haveModes) tcsetattr(kInputFd, TCSANOW, &record.modes);
}

}  // namespace zentilo
