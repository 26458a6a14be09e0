#include "browser/browser_device.h"

#include <emscripten.h>

#include <cmath>

#include "browser/page_bridge.h"

namespace zentilo {
namespace {

constexpr std::uint8_t kCtrlC = 3;

}  // namespace

BrowserDevice::BrowserDevice() {
    // The page's terminal is 80 x 25, xterm-compatible, with the PC palette
    // as its sixteen colours: the renderer's default.
    lastTurn_ = emscripten_get_now();
}

void BrowserDevice::present(ScreenModel& model) {
    shown_ = &model;
    dirty_ = true;
}

void BrowserDevice::draw() {
    if (!dirty_ || shown_ == nullptr) return;
    dirty_ = false;
    output_.clear();
    renderer_.render(*shown_, output_);
    if (!output_.empty()) {
        zentilo_page_write(reinterpret_cast<const std::uint8_t*>(output_.data()), output_.size());
    }
}

void BrowserDevice::takeInput() {
    std::uint8_t piece[512];
    int pieceEnded = 1;
    for (int count; (count = zentilo_page_take_input(piece, sizeof piece, &pieceEnded)) >= 0;) {
        // The terminal sends Ctrl-C as a byte; on a real terminal it never
        // reaches the program as a key but breaks it.
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (piece[i] == kCtrlC) {
                requestOwnBreak();
            } else {
                piece[kept++] = piece[i];
            }
        }
        decoder_.feed(piece, static_cast<std::size_t>(kept));
        // The emulator sends each key's sequence whole: an ESC left at the
        // end of a key is the Esc key itself, with no wait to tell.
        if (pieceEnded != 0 && decoder_.hasPending()) decoder_.expirePending();
    }
}

void BrowserDevice::giveTurn(int milliseconds) {
    draw();
    zentilo_page_wait(milliseconds);
    lastTurn_ = emscripten_get_now();
}

bool BrowserDevice::keyWaiting() {
    takeInput();
    if (!decoder_.hasKey() && !breakRequested() && emscripten_get_now() - lastTurn_ >= kTurnEveryMs) {
        giveTurn(0);
        takeInput();
    }
    // The user sees the screen the key came to.
    if (decoder_.hasKey()) draw();
    return decoder_.hasKey();
}

std::uint8_t BrowserDevice::readKey() {
    for (;;) {
        takeInput();
        if (decoder_.hasKey()) return decoder_.takeKey();
        if (breakRequested()) return 0;
        giveTurn(-1);
    }
}

void BrowserDevice::delay(int milliseconds) {
    const double deadline = emscripten_get_now() + milliseconds;
    while (!breakRequested()) {
        double left = deadline - emscripten_get_now();
        if (left <= 0) return;
        giveTurn(static_cast<int>(std::ceil(left)));
        takeInput();
    }
}

void BrowserDevice::waitForKey(int milliseconds) {
    const double deadline = emscripten_get_now() + milliseconds;
    for (;;) {
        takeInput();
        if (decoder_.hasKey() || breakRequested()) return;
        double left = deadline - emscripten_get_now();
        if (left <= 0) return;
        giveTurn(static_cast<int>(std::ceil(left)));
    }
}

void BrowserDevice::waitForAnyInput() {
    draw();
    std::uint8_t piece[512];
    int pieceEnded = 1;
    while (zentilo_page_take_input(piece, sizeof piece, &pieceEnded) < 0) zentilo_page_wait(-1);
    while (zentilo_page_take_input(piece, sizeof piece, &pieceEnded) >= 0) {
    }
}

}  // namespace zentilo
