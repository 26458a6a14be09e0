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

// --help, -h and any abbreviation of --help print the usage, which ends
// saying where to report a fault; --help wins over a fault after it.
TEST(e2eCommandLine, HelpPrintsUsageToStdout) {
    for (const char* arguments : {"--help", "-h", "--he", "--help --bogus", "--palette terminal --help"}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments;
        EXPECT_EQ(outcome.out.rfind("Usage: zentilo", 0), 0u) << arguments << ": " << outcome.out;
        EXPECT_NE(outcome.out.find("zensave.cnf"), std::string::npos) << arguments;
        EXPECT_NE(outcome.out.find("Report faults as the section \"Reporting faults\" of\n"), std::string::npos)
            << arguments;
        EXPECT_TRUE(outcome.out.ends_with("/README.md says.\n")) << "the last line names the README: " << outcome.out;
        EXPECT_EQ(outcome.err, "") << arguments;
        EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos) << "no terminal control in the usage";
    }
}

// GNU's form: name and version, then copyright, licence and no warranty.
TEST(e2eCommandLine, VersionPrintsNameVersionCopyrightLicenceAndNoWarranty) {
    for (const char* arguments : {"--version", "-V", "--vers --bogus"}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments;
        EXPECT_EQ(outcome.out,
                  "zentilo " + std::string(ZENTILO_VERSION) +
                      "\n"
                      "Copyright (C) 2026 Zentilo-tekij\u00e4t\n"
                      "License MIT: <https://opensource.org/license/mit>.\n"
                      "This is free software: you are free to change and redistribute it.\n"
                      "There is NO WARRANTY, to the extent permitted by law.\n")
            << arguments;
        EXPECT_EQ(outcome.err, "") << arguments;
    }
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
        {"--bogus", "zentilo: unrecognized option '--bogus'"},
        {"--bogus --help", "zentilo: unrecognized option '--bogus'"},
        {"-x", "zentilo: invalid option -- 'x'"},
        {"extra-arg", "zentilo: unknown command 'extra-arg'"},
        {"''", "zentilo: unknown command ''"},
        {"-- --help", "zentilo: unknown command '--help'"},
        {"--palette", "zentilo: option '--palette' requires an argument"},
        {"--help=yes", "zentilo: option '--help' doesn't allow an argument"},
        {"--palette=mono", "zentilo: invalid palette 'mono' (use pc or terminal)"},
        {"--pal=", "zentilo: invalid palette '' (use pc or terminal)"},
        {"--palette mono --version", "zentilo: invalid palette 'mono' (use pc or terminal)"},
    };
    for (const Refusal& refusal : refusals) {
        Outcome outcome = run(refusal.arguments);
        EXPECT_EQ(outcome.status, 2) << refusal.arguments;
        EXPECT_EQ(outcome.out, "") << refusal.arguments;
        EXPECT_EQ(outcome.err, std::string(refusal.message) + "\nTry 'zentilo --help'.\n") << refusal.arguments;
    }
}

// The forms that start the game get as far as looking for a terminal.
TEST(e2eCommandLine, WithoutArgumentsAndNoTerminalItRefusesToStart) {
    for (const char* arguments : {"", "--", "--palette terminal", "--pal=pc", "--palette=terminal --"}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_NE(outcome.err.find("terminal"), std::string::npos) << arguments << ": " << outcome.err;
        EXPECT_EQ(outcome.err.find("Try 'zentilo --help'"), std::string::npos) << arguments;
        EXPECT_EQ(outcome.out, "") << arguments;
    }
}

}  // namespace
