#include "cli/option_parser.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

namespace zentilo {

namespace {

// Keys getopt_long returns for rows without a short form: above every char,
// so a returned value names its row without doubt.
constexpr int kLongOnlyBase = 256;

int getoptValue(const OptionRow& row, std::size_t index) {
    return row.shortName != '\0' ? static_cast<unsigned char>(row.shortName)
                                 : kLongOnlyBase + static_cast<int>(index);
}

int getoptArgument(OptionValue value) {
    switch (value) {
        case OptionValue::required:
            return required_argument;
        case OptionValue::optional:
            return optional_argument;
        case OptionValue::none:
            break;
    }
    return no_argument;
}

// getopt's string of short options: "+" to stop at the first word when
// asked, ":" so that a missing value is told apart from an unknown option.
std::string shortOptions(std::span<const OptionRow> table, OptionScan scan) {
    std::string text = scan == OptionScan::untilWord ? "+:" : ":";
    for (const OptionRow& row : table) {
        if (row.shortName == '\0') continue;
        text += row.shortName;
        if (row.value == OptionValue::required) text += ':';
        if (row.value == OptionValue::optional) text += "::";
    }
    return text;
}

const OptionRow* rowOf(std::span<const OptionRow> table, int value) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (getoptValue(table[i], i) == value) return &table[i];
    }
    return nullptr;
}

// An unknown long option: either no row starts so, or several do (getopt
// says only that it could not choose; the rows it could not choose between
// are found the way it looks for them).
std::string unknownLongOption(std::span<const OptionRow> table, const std::string& argument) {
    const std::string name = argument.substr(2, argument.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const OptionRow& row : table) {
        if (std::strncmp(row.name, name.c_str(), name.size()) != 0) continue;
        possibilities += std::string(" '--") + row.name + "'";
        ++matches;
    }
    if (matches > 1) return "option '--" + name + "' is ambiguous; possibilities:" + possibilities;
    return "unrecognized option '" + argument + "'";
}

std::string problemAt(std::span<const OptionRow> table, int returned, const std::string& argument) {
    const bool longForm = argument.rfind("--", 0) == 0;
    const OptionRow* row = rowOf(table, optopt);
    if (returned == ':') {
        if (longForm && row) return std::string("option '--") + row->name + "' requires an argument";
        return std::string("option requires an argument -- '") + static_cast<char>(optopt) + "'";
    }
    if (longForm && row) return std::string("option '--") + row->name + "' doesn't allow an argument";
    if (longForm) return unknownLongOption(table, argument);
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
}

}  // namespace

OptionParse parseOptions(std::span<const OptionRow> table, const std::vector<std::string>& arguments,
                         OptionScan scan) {
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < table.size(); ++i) {
        longOptions.push_back({table[i].name, getoptArgument(table[i].value), nullptr, getoptValue(table[i], i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const std::string shorts = shortOptions(table, scan);

    // getopt_long reorders the words it is given (options first); it gets
    // copies, with a name in front where it expects the program's.
    std::vector<std::string> words{"zentilo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    OptionParse parse;
    optind = 0;  // glibc: start afresh, whatever parse ran before
    opterr = 0;
    for (;;) {
        const int returned = getopt_long(argc, argv.data(), shorts.c_str(), longOptions.data(), nullptr);
        if (returned == -1) break;
        if (returned == '?' || returned == ':') {
            parse.problem = problemAt(table, returned, argv[std::max(optind - 1, 1)]);
            return parse;
        }
        const OptionRow* row = rowOf(table, returned);
        parse.options.push_back({row->key, optarg != nullptr, optarg ? optarg : ""});
    }
    for (int i = optind; i < argc; ++i) parse.words.emplace_back(argv[i]);
    return parse;
}

}  // namespace zentilo
