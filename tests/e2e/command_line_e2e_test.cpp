// The command line: --help and --version answer on standard output without
// touching the terminal, and fail when that output cannot be written; anything
// else is refused on stderr with what is wrong and where to look.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scratch_directory.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the binary with the arguments, standard input from /dev/null (so it has
// no terminal at all) and standard output to a file, or to OUTPUT when given.
Outcome run(const std::string& arguments, const std::string& output = "") {
    zentilo::testing::ScratchDirectory dir(zentilo::testing::ScratchDirectory::Enter::no);
    std::string base = dir.path().string();
    std::string command = std::string(ZENTILO_BINARY) + " " + arguments + " </dev/null >" +
                          (output.empty() ? base + "/out" : output) + " 2>" + base + "/err";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(base + "/out"), slurp(base + "/err")};
}

TEST(e2eCommandLine, HelpPrintsUsageToStdout) {
    Outcome outcome = run("--help");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Usage: zentilo"), std::string::npos);
    EXPECT_NE(outcome.out.find("zensave.cnf"), std::string::npos);
    EXPECT_NE(outcome.out.find("no options"), std::string::npos);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos) << "no terminal control in the usage";
}

TEST(e2eCommandLine, VersionPrintsNameAndVersion) {
    Outcome outcome = run("--version");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.rfind("zentilo ", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.out.back(), '\n');
    EXPECT_EQ(outcome.err, "");
}

// An answer that cannot be written is a failure with a message, not status 0.
TEST(e2eCommandLine, AnAnswerToAFullDiskFailsWithAMessage) {
    for (const char* arguments : {"--help", "--version"}) {
        Outcome outcome = run(arguments, "/dev/full");
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_NE(outcome.err.find("zentilo: write error: No space left on device"), std::string::npos)
            << arguments << ": " << outcome.err;
    }
}

struct Refusal {
    const char* arguments;
    const char* message;  // the first line on stderr
};

TEST(e2eCommandLine, AnythingElseIsRefusedNamingWhatIsWrong) {
    const Refusal refusals[] = {
        {"--bogus", "zentilo: unknown option '--bogus'"},
        {"-x", "zentilo: unknown option '-x'"},
        {"extra-arg", "zentilo: unexpected argument 'extra-arg'"},
        {"''", "zentilo: unexpected argument ''"},
        {"--help --version", "zentilo: unexpected argument '--version'"},
        {"--palette terminal",
         "zentilo: option '--palette' needs a value: --palette=pc or --palette=terminal"},
        {"--palette=mono", "zentilo: invalid palette 'mono' (use pc or terminal)"},
        {"--palette=", "zentilo: invalid palette '' (use pc or terminal)"},
    };
    for (const Refusal& refusal : refusals) {
        Outcome outcome = run(refusal.arguments);
        EXPECT_EQ(outcome.status, 2) << refusal.arguments;
        EXPECT_EQ(outcome.out, "") << refusal.arguments;
        EXPECT_EQ(outcome.err, std::string(refusal.message) + "\nTry 'zentilo --help'.\n") << refusal.arguments;
    }
}

TEST(e2eCommandLine, WithoutArgumentsAndNoTerminalItRefusesToStart) {
    Outcome outcome = run("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("terminal"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
}

}  // namespace
