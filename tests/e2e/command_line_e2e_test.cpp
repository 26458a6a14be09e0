// The command line: --help and --version answer on standard output without
// touching the terminal; anything else is refused with the usage on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
// no terminal at all).
Outcome run(const std::string& arguments) {
    char dir[] = "/tmp/zentilo-cli-XXXXXX";
    std::string base = mkdtemp(dir);
    std::string command = std::string(ZENTILO_BINARY) + " " + arguments + " </dev/null >" + base +
                          "/out 2>" + base + "/err";
    int raw = std::system(command.c_str());
    Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(base + "/out"), slurp(base + "/err")};
    std::system(("rm -rf " + base).c_str());
    return outcome;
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

TEST(e2eCommandLine, AnythingElseIsRefusedWithUsageOnStderr) {
    for (const char* arguments : {"-x", "--bogus", "file.txt", "--help --version", "''"}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(outcome.out, "") << arguments;
        EXPECT_NE(outcome.err.find("Usage: zentilo"), std::string::npos) << arguments;
    }
}

TEST(e2eCommandLine, WithoutArgumentsAndNoTerminalItRefusesToStart) {
    Outcome outcome = run("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("terminal"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
}

}  // namespace
