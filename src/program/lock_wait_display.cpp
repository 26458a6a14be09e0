/*
 * Shows on the status line that a save or a load is waiting for the lock, and answers whether the
 * wait should go on. The beginning paints the text and checks the keys, an event between beginning
 * and end checks the keys alone, and the end restores the status line and leaves the keys unread.
 */
#include "program/lock_wait_display.h"

#include <string>

#include "console/key_codes.h"
#include "screen/layout.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

// As wide as the other status texts, which each covers.
constexpr const char* kSaveWaits = "Tallennus odottaa toista Zentiloa ";
constexpr const char* kLoadWaits = "Lataus odottaa toista Zentiloa    ";
constexpr const char* kBlankStatus = "                                  ";

void writeStatus(Console& console, const char* text) {
    console.setBackground(Colour::black);
    console.setTextColour(Colour::yellow);
    console.moveCursor(layout::kStatusColumn, layout::kStatusRow);
    console.writeText(text);
}

}  // namespace

bool showLockWait(Console& console, FileCalls::LockWait event, bool saving) {
    if (event == FileCalls::LockWait::ends) {
        if (saving) {
            writeStatus(console, kBlankStatus);
            // Where the cleared screen had it, for the farewell or the stop.
            console.moveCursor(1, 1);
        } else {
            showStatus(console, StatusCode::loading);
        }
        console.flush();
        return true;
    }
    if (event == FileCalls::LockWait::begins) {
        writeStatus(console, saving ? kSaveWaits : kLoadWaits);
        console.flush();
    }
    // Keys other than Esc are read and dropped; asking keyWaiting first keeps readKeyCode from
    // holding up the wait.
    while (console.keyWaiting()) {
        if (console.readKeyCode() == key::esc) return false;
    }
    return true;
}

}  // namespace zentilo
