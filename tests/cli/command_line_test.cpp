// The program's command line read into a request: which answer wins, the
// palette, and a subcommand picked by name with its own options.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zentilo::CommandRequest;
using zentilo::OptionRow;
using zentilo::OptionValue;
using zentilo::PaletteChoice;
using zentilo::Request;
using zentilo::Subcommand;

// Fills the function slot of the rows below. The tests only describe the request that was read, so
// it is not called.
int runNothing(const CommandRequest&) { return 0; }

// A subcommand made for the test, with options of its own.
constexpr OptionRow kRunRows[] = {
    {"generations", 'g', OptionValue::required, 1},
    {"summary", '\0', OptionValue::none, 2},
};
// One subcommand with options and one without, so that "rle x -h" shows help being recognised even
// where a subcommand has no option rows of its own.
const Subcommand kSubcommands[] = {
    {"run", "runs", kRunRows, "Usage: zentilo run\n", runNothing},
    {"rle", "reads and writes RLE", {}, "Usage: zentilo rle\n", runNothing},
};

// The request in one line: what it asks for, and for a subcommand its name,
// options and words.
std::string describe(const Request& request) {
    const CommandRequest& command = request.command;
    // The pointer is null when no subcommand was picked, and the name is then empty. That is how
    // "help " with its trailing space, the program's own help, differs from "help run".
    const std::string name = command.command ? command.command->name : "";
    switch (request.kind) {
        case Request::Kind::play:
            return request.palette == PaletteChoice::terminal ? "play terminal" : "play pc";
        case Request::Kind::help:
            return "help " + name;
        case Request::Kind::version:
            return "version";
        case Request::Kind::refused:
            // "in run" appears when the fault lies in the subcommand's own arguments. The problem
            // text carries the name as well, hence "refused in run: run: invalid option -- 'V'".
            return "refused" + (name.empty() ? "" : " in " + name) + ": " + request.problem;
        case Request::Kind::recover:
            return request.recoverList ? "recover list" : "recover " + request.recoverName;
        case Request::Kind::command:
            break;
    }
    // The equals sign and the bar are written even with nothing after them: run with dir, -g 5 and
    // --sum gives "command run 1=5 2= | dir", where 2 is the summary option without a value.
    std::string text = "command " + name;
    for (const auto& option : command.options) text += " " + std::to_string(option.key) + "=" + option.value;
    text += " |";
    for (const auto& word : command.words) text += " " + word;
    return text;
}

struct Case {
    std::vector<std::string> arguments;
    const char* expected;
};

// Taking the array by reference lets the compiler deduce its length. A failed case prints its
// arguments and the remaining cases still run.
template <std::size_t N>
void expectRequests(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        EXPECT_EQ(describe(zentilo::readCommandLine(c.arguments, kSubcommands)), c.expected)
            << testing::PrintToString(c.arguments);
    }
}

// Long options may be shortened, and the last of several palettes counts. "--palette=" does give a
// value, an empty one, so it is refused as an invalid palette and not as a missing argument.
TEST(CommandLine, ReadsTheProgramsOptions) {
    const Case cases[] = {
        {{}, "play pc"},
        {{"--palette", "terminal"}, "play terminal"},
        {{"--pal=terminal"}, "play terminal"},
        {{"--palette=terminal", "--palette=pc"}, "play pc"},
        {{"--"}, "play pc"},
        {{"--he"}, "help "},
        {{"-h"}, "help "},
        {{"-V"}, "version"},
        {{"--vers"}, "version"},
        // --help and --version win over whatever follows them, not over a
        // fault before them.
        {{"--help", "--bogus"}, "help "},
        {{"--version", "--help"}, "version"},
        {{"-hx"}, "help "},
        {{"--help", "extra"}, "help "},
        {{"--bogus", "--help"}, "refused: unrecognized option '--bogus'"},
        {{"--palette=mono", "--help"}, "refused: invalid palette 'mono' (use pc or terminal)"},
        {{"--palette="}, "refused: invalid palette '' (use pc or terminal)"},
        {{"--palette"}, "refused: option '--palette' requires an argument"},
        {{"-x"}, "refused: invalid option -- 'x'"},
        {{"--help=1"}, "refused: option '--help' doesn't allow an argument"},
    };
    expectRequests(cases);
}

// --list needs --recover but may stand on either side of it, and it excludes a name. After
// --recover even a known subcommand such as run is just an unexpected argument.
TEST(CommandLine, ReadsRecover) {
    const Case cases[] = {
        {{"--recover"}, "recover "},
        {{"--recover=20261226T024000Z-42"}, "recover 20261226T024000Z-42"},
        {{"--recover", "--list"}, "recover list"},
        {{"--list", "--recover"}, "recover list"},
        {{"--rec", "--li"}, "recover list"},
        {{"--list"}, "refused: option '--list' goes with '--recover'"},
        {{"--recover=x", "--list"}, "refused: '--recover=NAME' and '--list' do not go together"},
        {{"--recover", "run"}, "refused: unexpected argument 'run'"},
        {{"--recover", "--help"}, "help "},
    };
    expectRequests(cases);
}

// Options may be shortened but a subcommand may not: "--sum" is taken, "r" is refused. A "--"
// before the name ends the program's own options, and the next word is still looked up as a
// subcommand, so "--help" there is an unknown command. After the name, "--" turns "-g" into a
// plain word.
TEST(CommandLine, PicksASubcommandByItsWholeName) {
    const Case cases[] = {
        {{"run"}, "command run |"},
        {{"run", "dir", "-g", "5", "--sum"}, "command run 1=5 2= | dir"},
        {{"--palette=terminal", "run", "--", "-g"}, "command run | -g"},
        {{"--", "rle", "export"}, "command rle | export"},
        {{"run", "--help"}, "help run"},
        {{"rle", "x", "-h", "--bogus"}, "help rle"},
        {{"run", "--bogus"}, "refused in run: run: unrecognized option '--bogus'"},
        {{"run", "-V"}, "refused in run: run: invalid option -- 'V'"},
        {{"run", "-g"}, "refused in run: run: option requires an argument -- 'g'"},
        {{"r"}, "refused: unknown command 'r'"},
        {{"extra-arg"}, "refused: unknown command 'extra-arg'"},
        {{""}, "refused: unknown command ''"},
        {{"--", "--help"}, "refused: unknown command '--help'"},
    };
    expectRequests(cases);
}

// The same word that picks a subcommand above is refused here, because the table passed in is
// empty.
TEST(CommandLine, WithoutSubcommandsEveryWordIsRefused) {
    EXPECT_EQ(describe(zentilo::readCommandLine({"run"}, {})), "refused: unknown command 'run'");
}

}  // namespace
