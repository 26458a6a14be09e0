// The option rows read through getopt_long: the forms GNU tools take, and
// each kind of fault told in getopt's own words.
#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zentilo::OptionParse;
using zentilo::OptionRow;
using zentilo::OptionScan;
using zentilo::OptionValue;

// Two long names that start alike (--limits, --level), so that "--l" cannot
// choose, beside short forms and an optional value.
constexpr OptionRow kRows[] = {
    {"limits", 'l', OptionValue::required, 1},
    {"level", '\0', OptionValue::required, 2},
    {"summary", 's', OptionValue::none, 3},
    {"recover", '\0', OptionValue::optional, 4},
};

// "key[=value] ... | word ... | problem": the whole parse in one line, so a
// case states what it expects at a glance.
std::string describe(const OptionParse& parse) {
    std::string text;
    for (const auto& option : parse.options) {
        text += std::to_string(option.key) + (option.hasValue ? "=" + option.value : "") + " ";
    }
    text += "|";
    for (const auto& word : parse.words) text += " " + word;
    if (!parse.problem.empty()) text += " | " + parse.problem;
    return text;
}

struct Case {
    std::vector<std::string> arguments;
    OptionScan scan;
    const char* expected;
};

TEST(OptionParser, TakesTheFormsOfGnuToolsAndNamesEachFault) {
    const OptionScan whole = OptionScan::whole;
    const OptionScan untilWord = OptionScan::untilWord;
    const Case cases[] = {
        {{}, whole, "|"},
        {{"--limits=9,14", "--level", "3"}, whole, "1=9,14 2=3 |"},
        {{"--limits", "9,14"}, whole, "1=9,14 |"},
        {{"--lim=1", "--le", "2", "--su"}, whole, "1=1 2=2 3 |"},
        {{"-l5", "-l", "6", "-sl7"}, whole, "1=5 1=6 3 1=7 |"},
        {{"--recover", "--recover=a", "--recover", "b"}, whole, "4 4=a 4 | b"},
        {{"--limits="}, whole, "1= |"},
        // Words and options mixed: all options are read, unless asked to
        // stop at the first word (a subcommand's name).
        {{"a", "-s", "b", "--summary"}, whole, "3 3 | a b"},
        {{"-s", "a", "--summary"}, untilWord, "3 | a --summary"},
        {{"-s", "--", "--summary", "-l"}, whole, "3 | --summary -l"},
        {{"-", "-s"}, whole, "3 | -"},
        // Faults: the options before one are kept.
        {{"-s", "--l=1"}, whole, "3 | | option '--l' is ambiguous; possibilities: '--limits' '--level'"},
        {{"--bogus=1"}, whole, "| | unrecognized option '--bogus=1'"},
        {{"--summary=yes"}, whole, "| | option '--summary' doesn't allow an argument"},
        {{"--su=yes"}, whole, "| | option '--summary' doesn't allow an argument"},
        {{"--lim"}, whole, "| | option '--limits' requires an argument"},
        {{"-s", "-l"}, whole, "3 | | option requires an argument -- 'l'"},
        {{"-sq"}, whole, "3 | | invalid option -- 'q'"},
        {{"a", "-q"}, untilWord, "| a -q"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(zentilo::parseOptions(kRows, c.arguments, c.scan)), c.expected)
            << testing::PrintToString(c.arguments);
    }
}

// getopt keeps its place between calls; a parse left half-way through a
// cluster of short options must not leak into the next.
TEST(OptionParser, EachParseStartsAfresh) {
    EXPECT_EQ(describe(zentilo::parseOptions(kRows, {"-sqs"}, OptionScan::whole)), "3 | | invalid option -- 'q'");
    EXPECT_EQ(describe(zentilo::parseOptions(kRows, {"--level=1", "x"}, OptionScan::whole)), "2=1 | x");
    EXPECT_EQ(describe(zentilo::parseOptions(kRows, {"-s", "y"}, OptionScan::untilWord)), "3 | y");
}

}  // namespace
