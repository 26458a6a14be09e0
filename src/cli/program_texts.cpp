/*
 * Builds the texts for --help and --version as strings for the caller to print. The program's
 * usage is fixed pieces with the changeable facts set between them: the delay unit, the save file
 * names and the table of subcommands, so these follow the code that defines them. Each piece
 * carries its own spaces and line breaks, and the joining adds none, so an edit at the edge of one
 * piece must be checked against its neighbour.
 */
#include "cli/program_texts.h"

#include <algorithm>
#include <string>

#include "savefiles/save_set.h"
#include "sim/world.h"

#ifndef ZENTILO_VERSION
// Lets a build that sets no version still compile; the first line of the version text is then
// "zentilo unknown".
#define ZENTILO_VERSION "unknown"
#endif
#ifndef ZENTILO_README
// A build that sets this must give a quoted string, since it is joined to other text below.
#define ZENTILO_README "README.md"
#endif

namespace zentilo {

namespace {

// Ends before the line on subcommands, which has to come between these forms and the description.
constexpr char kUsageHead[] =
    "Usage: zentilo [--palette=pc|terminal]\n"
    "  or:  zentilo --recover[=NAME] | --recover --list\n"
    "  or:  zentilo --help | --version\n";
// Shown only when there are subcommands to run.
constexpr char kCommandHead[] = "  or:  zentilo COMMAND [OPTION]... [ARGUMENT]...\n";

// Breaks off in mid-sentence with a space at its end: the number comes next, then the piece that
// starts with " ms".
constexpr char kUsage[] =
    "\n"
    "Zentilo is a full-screen simulator of a five-level cellular automaton on an\n"
    "80 x 25 colour text screen, driven from the keyboard (its texts are Finnish).\n"
    "Start it in a terminal of at least 80 x 25.\n"
    "\n"
    "Keys on each screen:\n"
    "  menu          Up/Down (or H/P) move, Enter runs the item, Esc asks to quit\n"
    "  Silmukka      any key stops the loop (slow it down with Viive first)\n"
    "  Rajat         Up/Down pick a limit or POIS, Enter raises the limit (it\n"
    "                wraps round), Enter on POIS or Esc leaves\n"
    "  Viive         Up/Down change the loop's pause, in units of ";
// The delay screen's unit comes from the simulator, which pauses by it.
constexpr char kUsageAfterDelayUnit[] =
    " ms; Esc leaves\n"
    "  Valinnat      K = yes, E = no, other keys keep the value, for each of:\n"
    "                join left/right edges, join top/bottom edges, count the\n"
    "                cell itself\n"
    "  Editori       arrows move, 1-5 set the level, Enter steps it, Space empties\n"
    "                the field, Esc leaves\n"
    "  Apua!!!       Esc leaves, any other key turns the page\n"
    "  quit prompt   Esc quits (saving a changed game), other keys cancel\n"
    "  anywhere      Ctrl-C stops at once, saving nothing\n"
    "\n"
    "Files, all in the current directory: ";
// The save files' names come from the save set, which names them.
constexpr char kUsageAfterSaveFiles[] =
    " hold the saved game (written on quitting after a change, read by\n"
    "the menu's Lataa, which ends the program with status 2 when there is none);\n"
    "zentilo.txt is the help text (when the current directory has none, the\n"
    "installed copy is shown). A changed game that ends in any way but the\n"
    "confirmed quit is kept as a rescue set under\n"
    "${XDG_STATE_HOME:-$HOME/.local/state}/zentilo/rescue/ (the newest 20).\n"
    "\n"
    "The terminal is drawn on as its terminfo entry (TERM) describes it, in the\n"
    "locale's character set; COLORTERM=truecolor or 24bit allows 24-bit colour.\n"
    "\n"
    "Options (a long option may be shortened where no other starts the same):\n"
    "  --palette=pc        the PC text palette (the default): 24-bit colour when\n"
    "                      COLORTERM says so, else the nearest of 256 colours when\n"
    "                      the terminal has them, else its own 16\n"
    "  --palette=terminal  the terminal's own 16 colours, as its theme has them\n"
    "  --recover           make the newest rescue set the saved game here (a set\n"
    "                      already here is kept as a rescue set itself)\n"
    "  --recover=NAME      the same with the rescue set NAME\n"
    "  --recover --list    list the rescue sets, newest first\n"
    "  -h, --help          show this text and exit\n"
    "  -V, --version       show the version and exit\n";

// The save files as the usage lists them, line break and all.
std::string saveFileNames() {
    // The break after "and" starts a new line with the third name, and the following piece goes on
    // along that line.
    return std::string(kSettingsFileName) + ", " + kFieldFileName + " and\n" + kCounterFileName;
}

// The last lines of every usage, as GNU tools end theirs.
std::string reportingLines() {
    // The leading line break leaves an empty line after the text before it, provided that text
    // ends its own last line. The std::string in front is needed because two plain literals cannot
    // be joined with +.
    return std::string("\nReport faults as the section \"Reporting faults\" of\n") + ZENTILO_README + " says.\n";
}

std::string commandLines(std::span<const Subcommand> subcommands) {
    // With no subcommands the heading goes too, matching the usage head, which then leaves out its
    // COMMAND form.
    if (subcommands.empty()) return "";
    std::string text = "\nCommands (zentilo COMMAND --help tells more):\n";
    for (const Subcommand& subcommand : subcommands) {
        std::string name = std::string("  ") + subcommand.name;
        // Summaries start at column 22, or two spaces after a longer name. A 4-letter name is 6
        // characters with its indent and is padded to 22; a 20-letter one is 22 already and grows
        // to 24, so it is never cut and never touches its summary.
        name.resize(std::max<std::size_t>(name.size() + 2, 22), ' ');
        text += name + subcommand.summary + "\n";
    }
    return text;
}

}  // namespace

std::string programUsage(std::span<const Subcommand> subcommands) {
    // The order matters: the pieces around the delay unit and the file names are halves of
    // sentences that only read on when joined this way.
    return std::string(kUsageHead) + (subcommands.empty() ? "" : kCommandHead) + kUsage +
           std::to_string(kDelayUnitMs) + kUsageAfterDelayUnit + saveFileNames() +
           kUsageAfterSaveFiles + commandLines(subcommands) + reportingLines();
}

// The subcommand's usage pointer must not be null. Its text should end in a line break, as the
// closing lines supply only the empty line between.
std::string commandUsage(const Subcommand& subcommand) {
    return subcommand.usage + reportingLines();
}

std::string versionText() {
    return std::string("zentilo ") + ZENTILO_VERSION +
           "\n"
           "Copyright (C) 2026 Zentilo-tekij\u00e4t\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace zentilo
