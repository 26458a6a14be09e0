// The sweep: its limit sets, its order whatever the threads, its runs the
// same as single runs, and a stop that leaves whole lines.
#include "explore/sweep.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "command_call.h"
#include "explore/explore_commands.h"

namespace zentilo {
namespace {

using testing::callCommand;
using testing::linesOf;

TEST(SweepLimitSets, OnlyRisingSetsInTheRanges) {
    // The count is the number of ways to pick 4 different limits out of 44: 44 * 43 * 42 * 41 / 24
    // = 135751.
    EXPECT_EQ(limitSetsIn({LimitRange{1, 44}, {1, 44}, {1, 44}, {1, 44}}).size(), 135751u);
    // Equal limits do not count as rising, so four ranges that hold nothing but 9 give no set at
    // all.
    EXPECT_TRUE(limitSetsIn({LimitRange{9, 9}, {9, 9}, {9, 9}, {9, 9}}).empty());
    // Of the 16 combinations these ranges allow, five rise strictly; 1,2,4,4 for one is dropped.
    // The order is part of the check: the last limit changes fastest and the first slowest.
    const std::vector<Limits> expected = {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}, {1, 3, 4, 5}, {2, 3, 4, 5}};
    EXPECT_EQ(limitSetsIn({LimitRange{1, 2}, {2, 3}, {3, 4}, {4, 5}}), expected);
}

TEST(SweepCommand, TheSameLinesWithOneThreadAndWithEight) {
    const std::vector<std::string> words = {"sweep", "--limits", "5-10,8-14,12-18,16-24", "--join-edges=all",
                                            "--count-self=both", "--fields", "2", "--generations", "300"};
    std::vector<std::string> one = words, eight = words;
    one.push_back("--jobs=1");
    eight.push_back("--jobs=8");
    const testing::CommandResult single = callCommand(kSweepCommand, one);
    const testing::CommandResult many = callCommand(kSweepCommand, eight);
    ASSERT_EQ(single.status, 0) << single.err;
    ASSERT_EQ(many.status, 0) << many.err;
    // The whole output is compared as one string, so a line written in the order the threads
    // finish, rather than in the sweep's own order, shows up here.
    EXPECT_EQ(single.out, many.out);
    const std::vector<std::string> lines = linesOf(single.out);
    ASSERT_GT(lines.size(), 1000u);
    EXPECT_EQ(lines[0], "limit1,limit2,limit3,limit4,join_edges,count_self,field,"
                        "end,generation,period,level1,level2,level3,level4,level5");
    // Limits first, then the option sets as asked, then the fields.
    EXPECT_EQ(lines[1].rfind("5,8,12,16,both,no,1,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("5,8,12,16,both,no,2,", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("5,8,12,16,both,yes,1,", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5].rfind("5,8,12,16,lr,no,1,", 0), 0u) << lines[5];
    EXPECT_EQ(lines[17].rfind("5,8,12,17,both,no,1,", 0), 0u) << lines[17];
}

TEST(SweepCommand, ASweepOfOneSetIsWhatRunSummaryTells) {
    struct OneSet {
        const char* limits;
        const char* joins;
        const char* self;
        const char* field;
    };
    const OneSet sets[] = {{"9,14,18,22", "lr,tb", "no", "1"}, {"9,10,11,15", "lr,tb", "no", "1"},
                           {"3,9,20,30", "none", "yes", "3"}, {"10,13,16,40", "tb", "no", "2"}};
    for (const OneSet& set : sets) {
        SCOPED_TRACE(set.limits);
        const testing::CommandResult sweep = callCommand(
            kSweepCommand, {"sweep", "--limits", set.limits, std::string("--join-edges=") + set.joins,
                              std::string("--count-self=") + set.self, "--fields", set.field, "--jobs", "2"});
        const testing::CommandResult run = callCommand(
            kRunCommand, {"run", "--generated", set.field, "--limits", set.limits,
                            std::string("--join-edges=") + set.joins, std::string("--count-self=") + set.self,
                            "--summary"});
        ASSERT_EQ(sweep.status, 0) << sweep.err;
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> sweepLines = linesOf(sweep.out);
        const std::vector<std::string> runLines = linesOf(run.out);
        // With only the last field of the sweep's K to compare, the sweep
        // of K fields has K lines: its last is the one of field K.
        ASSERT_EQ(sweepLines.size(), 1u + std::stoul(set.field));
        // A header and the one summary line.
        ASSERT_EQ(runLines.size(), 2u);
        const std::string& line = sweepLines.back();
        std::size_t comma = 0;
        // Steps past seven commas, those after the four limits, join_edges, count_self and field.
        // What is left starts at the end column, which is where the summary line of the run starts
        // too.
        for (int i = 0; i < 7; ++i) comma = line.find(',', comma) + 1;
        EXPECT_EQ(line.substr(comma), runLines[1]);
    }
}

TEST(SweepCommand, CtrlCEndsItWithTheLinesSoFarWhole) {
    const std::vector<std::string> words = {"sweep", "--fields", "3", "--jobs", "4"};
    // Taken here and not in the lambda, where pthread_self would name the interrupter's own thread
    // and the signal would go to the wrong one.
    const pthread_t sweeping = pthread_self();
    std::thread interrupter([sweeping] {
        // The signal has to arrive while the sweep is under way: late enough for some lines to be
        // out, early enough for others to be missing. The two checks on the line count below hold
        // it to that.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pthread_kill(sweeping, SIGINT);
    });
    const testing::CommandResult stopped = callCommand(kSweepCommand, words);
    // Joined before the first ASSERT, since a failing ASSERT returns from the test and destroying
    // a thread still joinable ends the whole program.
    interrupter.join();
    // 130 is 128 plus SIGINT's number 2, the status a shell reports for a program ended by Ctrl-C.
    EXPECT_EQ(stopped.status, 130);
    EXPECT_NE(stopped.err.find("stopped"), std::string::npos) << stopped.err;
    ASSERT_FALSE(stopped.out.empty());
    EXPECT_EQ(stopped.out.back(), '\n');
    const std::vector<std::string> lines = linesOf(stopped.out);
    ASSERT_GT(lines.size(), 1u);
    // The full sweep would be the header and 3 fields for each of the 135751 limit sets, 407254
    // lines; fewer means that it really was cut short.
    ASSERT_LT(lines.size(), 1u + 3u * 135751u);
    // The lines that came out are the first lines of the whole sweep.
    const std::string& last = lines.back();
    // 14 commas make the 15 columns of the header, so the last line is not cut in the middle.
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), 14) << last;
    const std::string limits = last.substr(0, last.find(",both"));
    // The first limit changes slowest, so a sweep whose first limit ends at the last one reached
    // holds all the lines the stopped one can have written. If the last line starts with
    // 3,10,20,30, the ranges are 1-3,1-44,1-44,1-44, which spares running the full sweep again.
    const testing::CommandResult whole =
        callCommand(kSweepCommand, {"sweep", "--fields", "3", "--jobs", "4", "--limits", "1-" + limits.substr(0, limits.find(',')) + ",1-44,1-44,1-44"});
    const std::vector<std::string> wholeLines = linesOf(whole.out);
    ASSERT_GE(wholeLines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], wholeLines[i]) << "line " << i;
}

TEST(SweepCommand, WrongCommandLinesAreRefused) {
    // Three ranges in place of four, a limit below 1, a range that runs backwards, unknown values,
    // zero counts, a stray word, an unknown option and an option without its value.
    const std::vector<std::vector<std::string>> wrong = {
        {"sweep", "--limits", "1-44,1-44,1-44"},     {"sweep", "--limits", "0-44,1-44,1-44,1-44"},
        {"sweep", "--limits", "9-5,1-44,1-44,1-44"}, {"sweep", "--join-edges=up"},
        {"sweep", "--count-self=maybe"},             {"sweep", "--fields", "0"},
        {"sweep", "--jobs", "0"},                    {"sweep", "extra"},
        {"sweep", "--frobnicate"},                   {"sweep", "--jobs"},
    };
    for (const auto& words : wrong) {
        const testing::CommandResult result = callCommand(kSweepCommand, words);
        EXPECT_EQ(result.status, 2) << words.back();
        // Not even the header may come out before the command line is found to be wrong.
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find("zentilo sweep: "), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace zentilo
