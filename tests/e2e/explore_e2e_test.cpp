// zentilo run against the program as a player uses it: the game saved after
// Generaattori and N steps of " Uusi sukupolvi " is, byte for byte, the save
// set that `zentilo run --generated K --generations N --save DIR` writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

class e2eExplore : public ZentiloE2eTest {
protected:
    // From item 1: Generaattori `fields` times, back to item 1, then
    // `steps` steps and quit, which saves.
    void generateStepAndQuit(int fields, int steps) {
        for (int i = 1; i < 7; ++i) term->send(keys::down);
        ASSERT_TRUE(waitForMenuAt(7));
        for (int i = 0; i < fields; ++i) term->send(keys::enter);
        ASSERT_TRUE(waitForMenuAt(7));
        for (int i = 1; i < 7; ++i) term->send(keys::up);
        ASSERT_TRUE(waitForMenuAt(1));
        for (int step = 1; step <= steps; ++step) {
            term->send(keys::enter);
            char counter[12];
            std::snprintf(counter, sizeof counter, "%04d", step);
            ASSERT_TRUE(term->waitForText(12, 24, counter)) << term->screenDump();
        }
        quit();
        ASSERT_TRUE(term->waitExit().has_value());
    }

    // The binary's exit status for a command line run in the work
    // directory, its output into the file named (or nowhere).
    int runBinary(const std::string& arguments, const std::string& output = "/dev/null") {
        const std::string command =
            "cd '" + workDir.path().string() + "' && '" ZENTILO_BINARY "' " + arguments + " >" + output;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(e2eExplore, RunSavesWhatTheSameStepsOnTheScreenSave) {
    struct Case {
        int fields;
        int steps;
    };
    for (const Case c : {Case{1, 7}, Case{2, 3}}) {
        SCOPED_TRACE("field " + std::to_string(c.fields) + ", " + std::to_string(c.steps) + " steps");
        ASSERT_TRUE(startAtMenu());
        generateStepAndQuit(c.fields, c.steps);
        const std::string run = "run --generated " + std::to_string(c.fields) + " --generations " +
                                std::to_string(c.steps) + " --save headless";
        std::filesystem::create_directories(workDir.file("headless"));
        ASSERT_EQ(runBinary(run), 0);
        for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
            EXPECT_EQ(workDir.readFile(std::string("headless/") + name), workDir.readFile(name)) << name;
        }
        // And the set the screen saved, exported and imported, is the same again.
        ASSERT_EQ(runBinary("rle export", "field.rle"), 0);
        std::filesystem::create_directories(workDir.file("imported"));
        ASSERT_EQ(runBinary("rle import field.rle imported"), 0);
        for (const char* name : {"zensave.cnf", "zensave.fld", "zensave.gnr"}) {
            EXPECT_EQ(workDir.readFile(std::string("imported/") + name), workDir.readFile(name)) << name;
        }
        std::filesystem::remove_all(workDir.file("headless"));
        std::filesystem::remove_all(workDir.file("imported"));
    }
}

}  // namespace
}  // namespace zentilo::e2e
