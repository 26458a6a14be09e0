#include "cli/command_line.h"

#include <utility>

namespace zentilo {

namespace {

enum ProgramKey { kHelp = 1, kVersion, kPalette, kRecover, kList };

// The program's own options. A new one is a row here and a case below.
constexpr OptionRow kProgramOptions[] = {
    {"help", 'h', OptionValue::none, kHelp},
    {"version", 'V', OptionValue::none, kVersion},
    {"palette", '\0', OptionValue::required, kPalette},
    {"recover", '\0', OptionValue::optional, kRecover},
    {"list", '\0', OptionValue::none, kList},
};

// Every subcommand's -h and --help, beside its own rows; the key is one no
// subcommand's own rows use.
constexpr int kCommandHelp = -1;
constexpr OptionRow kCommandHelpRow = {"help", 'h', OptionValue::none, kCommandHelp};

Request refusal(std::string problem) {
    Request request;
    request.kind = Request::Kind::refused;
    request.problem = std::move(problem);
    return request;
}

Request answer(Request::Kind kind) {
    Request request;
    request.kind = kind;
    return request;
}

const Subcommand* findSubcommand(std::span<const Subcommand> subcommands, const std::string& name) {
    for (const Subcommand& subcommand : subcommands) {
        if (name == subcommand.name) return &subcommand;
    }
    return nullptr;
}

// The words after the program's options: a subcommand's name, then its own
// options and words (in any order, as GNU tools take them).
Request readSubcommand(const std::vector<std::string>& words, std::span<const Subcommand> subcommands) {
    const Subcommand* subcommand = findSubcommand(subcommands, words.front());
    if (subcommand == nullptr) return refusal("unknown command '" + words.front() + "'");
    std::vector<OptionRow> table(subcommand->options.begin(), subcommand->options.end());
    table.push_back(kCommandHelpRow);
    OptionParse parse = parseOptions(table, {words.begin() + 1, words.end()}, OptionScan::whole);
    Request request;
    request.kind = Request::Kind::command;
    request.command.command = subcommand;
    for (GivenOption& option : parse.options) {
        if (option.key == kCommandHelp) {
            request.kind = Request::Kind::help;
            return request;
        }
        request.command.options.push_back(std::move(option));
    }
    if (!parse.problem.empty()) {
        Request refused = refusal(std::string(subcommand->name) + ": " + parse.problem);
        refused.command.command = subcommand;  // whose usage to point to
        return refused;
    }
    request.command.words = std::move(parse.words);
    return request;
}

}  // namespace

Request readCommandLine(const std::vector<std::string>& arguments, std::span<const Subcommand> subcommands) {
    OptionParse parse = parseOptions(kProgramOptions, arguments, OptionScan::untilWord);
    Request request;
    // In the order given: --help and --version answer at once, whatever
    // follows them; a fault before them is refused.
    for (const GivenOption& option : parse.options) {
        switch (option.key) {
            case kHelp:
                return answer(Request::Kind::help);
            case kVersion:
                return answer(Request::Kind::version);
            case kPalette:
                if (option.value == "pc") {
                    request.palette = PaletteChoice::pc;
                } else if (option.value == "terminal") {
                    request.palette = PaletteChoice::terminal;
                } else {
                    return refusal("invalid palette '" + option.value + "' (use pc or terminal)");
                }
                break;
            case kRecover:
                request.kind = Request::Kind::recover;
                request.recoverName = option.value;
                break;
            case kList:
                request.recoverList = true;
                break;
        }
    }
    if (!parse.problem.empty()) return refusal(parse.problem);
    if (request.recoverList && request.kind != Request::Kind::recover) {
        return refusal("option '--list' goes with '--recover'");
    }
    if (request.kind == Request::Kind::recover) {
        if (request.recoverList && !request.recoverName.empty()) {
            return refusal("'--recover=NAME' and '--list' do not go together");
        }
        if (!parse.words.empty()) return refusal("unexpected argument '" + parse.words.front() + "'");
        return request;
    }
    if (parse.words.empty()) return request;
    Request command = readSubcommand(parse.words, subcommands);
    command.palette = request.palette;
    return command;
}

}  // namespace zentilo
