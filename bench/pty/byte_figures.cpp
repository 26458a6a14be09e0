#include "byte_figures.h"

#include <filesystem>
#include <stdexcept>

#include "console/console.h"
#include "files/file_calls.h"
#include "console/cp437.h"
#include "terminal/terminal_renderer.h"
#include "counting_device.h"
#include "ncurses_replay.h"
#include "program/main_program.h"
#include "savefiles/memory_save_store.h"
#include "sim/world.h"

namespace zentilo::bench {
namespace {

// A renderer and the bytes it has sent for the generations.
struct CountedRenderer {
    TerminalRenderer renderer;
    std::size_t bytes = 0;
    std::string out;

    void render(ScreenModel model, bool counted) {
        out.clear();
        renderer.render(model, out);
        if (counted) bytes += out.size();
    }
};

int changedCells(const Field& before, const Field& after) {
    int changed = 0;
    for (int i = 0; i < kFieldCells; ++i) changed += before.cells[i] != after.cells[i] ? 1 : 0;
    return changed;
}

// The UTF-8 bytes of a row's text, trailing blanks left out.
std::size_t rowTextBytes(const ScreenModel& model, int row) {
    int last = kScreenColumns;
    while (last > 0 && model.at(last, row).ch == ' ') --last;
    std::size_t bytes = 0;
    for (int column = 1; column <= last; ++column) bytes += cp437Utf8(model.at(column, row).ch).length;
    return bytes;
}

// The page shows its 22 lines in rows 2-23 and the prompt in row 25.
std::size_t pageTextBytes(const ScreenModel& model) {
    std::size_t bytes = rowTextBytes(model, kScreenRows);
    for (int row = 2; row <= 23; ++row) bytes += rowTextBytes(model, row);
    return bytes;
}

}  // namespace

SequenceBytes measureSequenceBytes(FieldSequence sequence, int generations) {
    ModelOnlyDevice device;
    Console console(device);
    Game game = startSequence(console, sequence);
    ScreenModel& screen = console.model();
    CountedRenderer program;
    NcursesReplay ncurses;
    program.render(screen, false);
    screen.forgetEffects();
    ncurses.drawWhole(screen);
    std::size_t ncursesBefore = ncurses.bytesSent();

    long changed = 0;
    for (int i = 0; i < generations; ++i) {
        Field before = game.liveField;
        stepSequence(game, console);
        changed += changedCells(before, game.liveField);
        program.render(screen, true);
        screen.forgetEffects();
        ncurses.drawGeneration(screen);
    }
    SequenceBytes result;
    result.generations = generations;
    result.changedShare = static_cast<double>(changed) / (static_cast<double>(generations) * kFieldCells);
    result.program = static_cast<double>(program.bytes) / generations;
    result.ncurses = static_cast<double>(ncurses.bytesSent() - ncursesBefore) / generations;
    return result;
}

HelpPages measureHelpPages(const std::string& helpDirectory) {
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(helpDirectory);
    CountingDevice device;
    device.keepScreens(true);
    // From the menu, as a user opens it: Up twice to item 10 and Enter; then
    // far more turns than the text has pages, and Esc.
    device.queueKeys(std::string("\0H\0H\r", 5) + std::string(40, ' ') + "\x1b");
    Console console(device);
    Game game;
    FileCalls files;
    MemorySaveStore saves;
    try {
        // A failed read of the help text stops the run as it stops the program.
        stopOnFailedFileOperation(console, [&] {
            startUp(game, console);
            MenuState menu;
            for (;;) runMainLoopPass(game, menu, console, {files, saves});
        });
    } catch (const ScriptEnded&) {
        // Back in the menu with no key left.
    }
    std::filesystem::current_path(back);

    const auto& sent = device.presents();
    const auto& screens = device.screens();
    std::size_t first = 0;
    // The first page has the viewer's header, "Zentilo APUA!!!...", on row 1.
    auto isFirstPage = [](const ScreenModel& shown) { return shown.at(9, 1).ch == 'A' && shown.at(10, 1).ch == 'P'; };
    while (first < screens.size() && !isFirstPage(screens[first])) ++first;
    if (first + 1 >= sent.size()) throw std::runtime_error("the help viewer showed no pages");
    HelpPages pages;
    pages.firstPage = sent[first];
    // The prompt alone: a page past the end of the text.
    const std::size_t promptOnly = rowTextBytes(screens[first], kScreenRows);
    for (std::size_t i = first + 1; i < sent.size(); ++i) {
        PageTurn turn{sent[i], pageTextBytes(screens[i])};
        pages.turns.push_back(turn);
        if (turn.pageText == promptOnly) break;  // the first empty page
    }
    return pages;
}

}  // namespace zentilo::bench
