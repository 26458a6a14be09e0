#pragma once
// Bytes sent to the terminal, measured inside the benchmark with the
// program's own painting and renderer: per generation side by side with
// ncurses, and per help page turn.
#include <cstddef>
#include <string>
#include <vector>

#include "field_sequences.h"

namespace zentilo::bench {

struct SequenceBytes {
    int generations = 0;
    double changedShare = 0;   // of the field's cells, per generation
    double program = 0;        // bytes per generation, the renderer as the program sets it up
    double ncurses = 0;
};
SequenceBytes measureSequenceBytes(FieldSequence sequence, int generations);

struct PageTurn {
    std::size_t sent = 0;      // bytes the renderer sent for the turn
    std::size_t pageText = 0;  // UTF-8 bytes of the page's text: its lines and the prompt
};
// The help viewer run on the help text in helpDirectory: the first page and
// then every turn until the text has ended, plus one turn to an empty page.
struct HelpPages {
    std::size_t firstPage = 0;
    std::vector<PageTurn> turns;
};
HelpPages measureHelpPages(const std::string& helpDirectory);

}  // namespace zentilo::bench
