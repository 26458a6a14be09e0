#pragma once
// The fixture of the end-to-end tests of the zentilo binary: a fresh working
// directory per test, the program started in a pty there, and what every such
// test needs to know of the main menu.
//
// Suites are named e2e<Subject> (e2eSpine, e2eEditor, ...) so that
// `ctest -R e2e` selects every end-to-end test.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "e2e/pty_terminal.h"
#include "e2e/screen_expect.h"
#include "support/scratch_directory.h"

namespace zentilo::e2e {

inline constexpr std::array<const char*, 11> kMenuItems = {
    " Uusi sukupolvi ", " Silmukka       ", " Rajat          ", " Viive          ",
    " Valinnat       ", " Editori        ", " Generaattori   ", " Palauta        ",
    " Lataa          ", " Apua!!!        ", " Lopetus        ",
};
inline constexpr int kMenuColumn = 60;
inline constexpr int menuItemRow(int item) { return 2 * item + 1; }

// Keys as an xterm sends them.
namespace keys {
inline constexpr const char* up = "\x1b[A";
inline constexpr const char* down = "\x1b[B";
inline constexpr const char* right = "\x1b[C";
inline constexpr const char* left = "\x1b[D";
inline constexpr const char* enter = "\r";
inline constexpr const char* escape = "\x1b";
inline constexpr const char* ctrlC = "\x03";
}  // namespace keys

class ZentiloE2eTest : public ::testing::Test {
protected:
    // The binary in the fixture's working directory at the given size.
    PtyOptions zentilo(int columns = 80, int rows = 25) const;
    PtyTerminal& start(const PtyOptions& options);
    // Starts the program at 80 x 25 and waits for the main menu's first
    // pass; false (with the screen in the log) if it does not come.
    [[nodiscard]] bool startAtMenu();

    // The main loop waits for a key: "Valikko" shown, the cursor parked.
    bool waitingAtMenu() const;
    // The one item on brown, 0 when none is, -1 when more than one is.
    int highlightedItem() const;
    // The whole menu as it must look with the given item highlighted.
    ::testing::AssertionResult menuShows(int highlighted) const;
    // Waits for the menu to wait for a key with the item highlighted, lets
    // the output settle and checks it once more, so a later move is caught.
    [[nodiscard]] bool waitForMenuAt(int item);
    // From the menu on item 1: one step (until the counter shows the given
    // value), then Esc and Esc again at the quit prompt, which saves.
    void stepAndQuit(const char* counter = "0001");
    // Esc, and Esc again at the quit prompt.
    void quit();

    void TearDown() override;

    testing::ScratchDirectory workDir{testing::ScratchDirectory::Enter::no};
    // XDG_STATE_HOME of the program the fixture starts: its rescue sets go
    // to zentilo/rescue/ under it.
    testing::ScratchDirectory stateDir{testing::ScratchDirectory::Enter::no};
    std::unique_ptr<PtyTerminal> term;
};

}  // namespace zentilo::e2e
