/*
 * Drives the program through a pseudo-terminal and judges it by the cells of its screen. start()
 * puts the terminal in term, and the methods that wait, compare or send keys go through that
 * pointer, so a start has to come first. A test usually goes from startAtMenu() through waits and
 * keys to quit(), and TearDown() prints the last screen if something failed.
 */
#include "e2e/zentilo_e2e_fixture.h"

#include <iostream>

namespace zentilo::e2e {

PtyOptions ZentiloE2eTest::zentilo(int columns, int rows) const {
    PtyOptions options;
    options.argv = {ZENTILO_BINARY};
    options.columns = columns;
    options.rows = rows;
    options.workDir = workDir.path();
    options.env.push_back({"XDG_STATE_HOME", stateDir.path().string()});
    return options;
}

PtyTerminal& ZentiloE2eTest::start(const PtyOptions& options) {
    term = std::make_unique<PtyTerminal>(options);
    return *term;
}

bool ZentiloE2eTest::startAtMenu() {
    start(zentilo());
    if (term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) return true;
    ADD_FAILURE() << "no main menu after start-up; the screen:\n" << term->screenDump();
    return false;
}

bool ZentiloE2eTest::waitingAtMenu() const {
    // All 34 cells are compared, so the blanks after the word matter: a longer message on that
    // line does not pass.
    return term->text(25, 24, 34) == "Valikko                           " && term->cursor() == std::make_pair(1, 1);
}

int ZentiloE2eTest::highlightedItem() const {
    int found = 0;
    for (int item = 1; item <= 11; ++item) {
        if (term->cell(kMenuColumn, menuItemRow(item)).background != ansiFromPc(pc::brown)) continue;
        // With items 3 and 4 both brown, found is 3 when item 4 is reached and the result is -1,
        // which equals no item a caller waits for.
        if (found != 0) return -1;
        found = item;
    }
    return found;
}

::testing::AssertionResult ZentiloE2eTest::menuShows(int highlighted) const {
    for (int item = 1; item <= 11; ++item) {
        Look look{pc::white, item == highlighted ? pc::brown : pc::blue};
        auto result = cellsAre(*term, kMenuColumn, menuItemRow(item), kMenuItems[item - 1], look);
        if (!result) return result << " (menu item " << item << ")";
    }
    return ::testing::AssertionSuccess();
}

bool ZentiloE2eTest::waitForMenuAt(int item) {
    auto ready = [&] { return waitingAtMenu() && highlightedItem() == item; };
    return term->waitFor(ready) && term->settle() && ready();
}

void ZentiloE2eTest::stepAndQuit(const char* counter) {
    term->send(keys::enter);
    // A failed assertion leaves only this method, before quit() sends its keys; the calling test
    // itself goes on.
    ASSERT_TRUE(term->waitForText(12, 24, counter)) << term->screenDump();
    quit();
}

void ZentiloE2eTest::quit() {
    term->send(keys::escape);
    // The second Esc is held back until the prompt is on the screen, so that it answers the
    // prompt.
    ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
    term->send(keys::escape);
}

void ZentiloE2eTest::TearDown() {
    // term is still null when a test fails before it has started the program.
    if (HasFailure() && term) {
        std::cerr << "The screen at the end (" << term->bytesWritten() << " bytes read):\n"
                  << term->screenDump() << "cursor at (" << term->cursor().first << "," << term->cursor().second
                  << ")\n";
    }
}

}  // namespace zentilo::e2e
