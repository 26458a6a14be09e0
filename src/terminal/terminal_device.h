#pragma once
// The console device over the real terminal: the renderer's output goes to
// standard output, keys come from standard input through the key decoder.
#include <chrono>
#include <string>

#include "console/console_device.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_context.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_session.h"

namespace zentilo {

class TerminalDevice : public ConsoleDevice {
public:
    // The context is where the signals are noted; the session, when there
    // is one, is what a stop and a continue act on, and what came from the
    // keyboard while it started is read first.
    TerminalDevice(const TerminalProfile& profile, TerminalContext& context, TerminalSession* session = nullptr);

    void present(ScreenModel& model) override;
    // At most one frame per display refresh (1/60 s), and none while the
    // terminal's output would block: the loop at delay 0 makes generations
    // far faster than any terminal shows them, and a frame queued behind
    // others would keep a slow link drawing old generations after the loop
    // stopped. A frame left out is sent whole by the next due or waiting
    // present, so the terminal always catches up with the latest.
    void presentSoon(ScreenModel& model) override;
    bool keyWaiting() override;
    std::uint8_t readKey() override;
    void delay(int milliseconds) override;
    void waitForKey(int milliseconds) override;

private:
    // Waits up to timeoutMs (-1: for ever) for input and decodes what came;
    // a lone ESC is settled after its short wait. Returns when a key is
    // decoded, the time is up, or a break is requested.
    void pumpInput(int timeoutMs);
    // Reads what is there now; false when nothing was.
    bool readAvailable(int timeoutMs);
    // Reads what comes within the time: the short wait after an unfinished
    // key sequence, which a signal (a resize, a stop) does not cut short, and
    // after which what came meanwhile is still read.
    bool readWithin(int milliseconds);
    // Acts on the signals noted since the last wait: ends the program
    // (ProgramExit), stops it, or repaints after a continue or a resize.
    void actOnSignals();
    // The terminal's contents and size are unknown: the whole screen again.
    void repaintAll();
    // A renderer for the terminal's present size, knowing nothing of it.
    void fitToTerminal();

    TerminalProfile profile_;
    TerminalContext& context_;
    TerminalSession* session_;
    KeyDecoder decoder_;
    TerminalRenderer renderer_;
    std::string output_;
    std::string frameBegin_, frameEnd_;  // synchronized output, where the terminal has it
    // The model last shown, for a repaint that a signal asks for in a wait.
    ScreenModel* shown_ = nullptr;
    // When the next paced frame may go out.
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace zentilo
