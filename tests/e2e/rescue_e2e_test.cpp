// Every ending but the confirmed quit, with a changed game and without: the
// ending itself (its line, its status, the save set of the current
// directory) stays as it always was, and a changed game is kept as exactly
// one rescue set, byte for byte what the confirmed quit of the same keys
// saves, with one line on standard error saying where.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const char* const kSaveNames[] = {"zensave.cnf", "zensave.fld", "zensave.gnr"};
constexpr const char* kKeptLine = "zentilo: the game in play was kept in ";

std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> found;
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file()) {
            found[name] = "<not a file>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        found[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return found;
}

std::map<std::string, std::string> saveFilesIn(const fs::path& dir) {
    std::map<std::string, std::string> all = filesIn(dir), set;
    for (const char* name : kSaveNames) {
        if (all.count(name) != 0) set[name] = all[name];
    }
    return set;
}

struct Ending {
    const char* name;
    // Before the start: what the current directory holds.
    void (*prepare)(const testing::ScratchDirectory& dir);
    // From the menu, after the change (or none): what ends the run.
    void (*end)(PtyTerminal& term);
    int status;
    const char* line;  // the line the ending writes on the screen, or nullptr
    bool quitsWhenUnchanged = false;  // unchanged, there is nothing to save: a plain quit (0)
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

void nothing(const testing::ScratchDirectory&) {}
void item(PtyTerminal& term, int count) {
    for (int i = 0; i < count; ++i) term.send(keys::down);
    term.send(keys::enter);
}

const Ending kEndings[] = {
    {"LataaWithNoSet", nothing, [](PtyTerminal& t) { item(t, 8); }, 2, "Runtime error 002 at 0001:0010."},
    {"HelpTextADirectory", [](const testing::ScratchDirectory& d) { fs::create_directory(d.file("zentilo.txt")); },
     [](PtyTerminal& t) { item(t, 9); }, 5, "Runtime error 005 at 0004:0030."},
    {"TheSaveAtTheQuitRefused", [](const testing::ScratchDirectory& d) { fs::create_directory(d.file("zensave.gnr")); },
     [](PtyTerminal& t) { t.send(std::string(keys::escape) + keys::escape); }, 5, "Runtime error 005 at 0003:0020.",
     true},
    {"CtrlC", nothing, [](PtyTerminal& t) { t.send(keys::ctrlC); }, 255, "^C"},
    {"TheWindowClosed", nothing, [](PtyTerminal& t) { t.closeTerminal(); }, 128 + SIGHUP, nullptr},
    {"Sigterm", nothing, [](PtyTerminal& t) { kill(t.pid(), SIGTERM); }, 128 + SIGTERM, nullptr},
    {"Sigusr1", nothing, [](PtyTerminal& t) { kill(t.pid(), SIGUSR1); }, 128 + SIGUSR1, nullptr},
};

class e2eRescue : public ZentiloE2eTest, public ::testing::WithParamInterface<Ending> {
protected:
    fs::path rescueRoot() const { return stateDir.path() / "zentilo/rescue"; }
    std::vector<fs::path> rescueSets() const {
        std::vector<fs::path> sets;
        if (!fs::exists(rescueRoot())) return sets;
        for (const auto& entry : fs::directory_iterator(rescueRoot())) sets.push_back(entry.path());
        return sets;
    }
    // The field generated and nothing else: the change a quit would save.
    void change() {
        item(*term, 6);
        ASSERT_TRUE(waitForMenuAt(7)) << term->screenDump();
        for (int i = 0; i < 6; ++i) term->send(keys::up);
        ASSERT_TRUE(waitForMenuAt(1)) << term->screenDump();
    }
    // What a confirmed quit after the same change saves.
    std::map<std::string, std::string> quitSet() {
        testing::ScratchDirectory other{testing::ScratchDirectory::Enter::no};
        PtyOptions options = zentilo();
        options.workDir = other.path();
        start(options);
        EXPECT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle());
        change();
        quit();
        EXPECT_TRUE(term->waitExit().has_value());
        term.reset();
        return saveFilesIn(other.path());
    }
};

TEST_P(e2eRescue, TheEndingStaysAndAChangedGameIsKeptByteForByte) {
    const Ending& e = GetParam();
    const auto quitFiles = quitSet();
    ASSERT_EQ(quitFiles.size(), 3u);
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        for (const auto& set : rescueSets()) fs::remove_all(set);
        for (const auto& entry : fs::directory_iterator(workDir.path())) fs::remove_all(entry.path());
        e.prepare(workDir);
        const auto before = filesIn(workDir.path());
        ASSERT_TRUE(startAtMenu());
        if (changed) {
            ASSERT_NO_FATAL_FAILURE(change());
        }
        const auto began = std::chrono::steady_clock::now();
        e.end(*term);
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << term->screenDump();
        const auto took = std::chrono::steady_clock::now() - began;
        const bool quitInstead = !changed && e.quitsWhenUnchanged;
        EXPECT_EQ(*status, (ExitStatus{true, quitInstead ? 0 : e.status, 0})) << status->describe();
        // The rows run on into each other, as a line wraps on them.
        std::string screen;
        for (int row = 1; row <= term->rows(); ++row) screen += term->rowText(row);
        if (e.line != nullptr && !quitInstead) {
            EXPECT_NE(screen.find(e.line), std::string::npos) << term->screenDump();
        }
        EXPECT_EQ(filesIn(workDir.path()), before) << "the current directory untouched";
        EXPECT_LT(took, milliseconds(3000));
        const auto sets = rescueSets();
        if (!changed) {
            EXPECT_TRUE(sets.empty()) << "kept an unchanged game";
            EXPECT_EQ(screen.find(kKeptLine), std::string::npos);
            continue;
        }
        ASSERT_EQ(sets.size(), 1u) << "exactly one rescue set";
        EXPECT_EQ(saveFilesIn(sets[0]), quitFiles) << "the files a quit would have written";
        if (e.status != 128 + SIGHUP) {
            EXPECT_NE(screen.find(kKeptLine), std::string::npos) << screen;
            EXPECT_NE(screen.find("'zentilo --recover' makes it the saved game"), std::string::npos) << screen;
            // After the ending's own line, below it.
            if (e.line != nullptr) {
                EXPECT_LT(screen.find(e.line), screen.find(kKeptLine)) << screen;
            }
        }
        term.reset();
    }
}

// The endings that end on the terminal and whose changed game would be
// kept: one of each kind is enough for the refused state directory.
std::vector<Ending> endingsOnTheTerminal() {
    std::vector<Ending> chosen;
    for (const Ending& e : kEndings) {
        if (!e.quitsWhenUnchanged && e.status != 128 + SIGHUP) chosen.push_back(e);
    }
    return chosen;
}

using e2eRescueRefused = e2eRescue;

// A state directory that cannot take a rescue set (here a file stands where
// it would be made, which root cannot write through either) changes nothing
// of the ending, and holds it up by no more than a moment.
TEST_P(e2eRescueRefused, AStateDirectoryThatCannotTakeTheSetChangesNothingOfTheEnding) {
    const Ending& e = GetParam();
    stateDir.writeFile("zentilo", "a file where the directory would be");
    e.prepare(workDir);
    const auto before = filesIn(workDir.path());
    ASSERT_TRUE(startAtMenu());
    ASSERT_NO_FATAL_FAILURE(change());
    const auto began = std::chrono::steady_clock::now();
    e.end(*term);
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - began, milliseconds(1000));
    EXPECT_EQ(*status, (ExitStatus{true, e.status, 0})) << status->describe();
    std::string screen;
    for (int row = 1; row <= term->rows(); ++row) screen += term->rowText(row);
    if (e.line != nullptr) {
        EXPECT_NE(screen.find(e.line), std::string::npos) << term->screenDump();
    }
    EXPECT_EQ(screen.find(kKeptLine), std::string::npos) << "kept nowhere, said nowhere";
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()));
    EXPECT_TRUE(term->props().cursorVisible);
    EXPECT_EQ(filesIn(workDir.path()), before);
}

using e2eLeftovers = ZentiloE2eTest;

// A temporary that no record proves is left where it is, and named on
// standard error once the program has given the terminal back.
TEST_F(e2eLeftovers, AStrayTemporaryIsLeftAndNamedAfterTheEnd) {
    workDir.writeFile("zensave.cnf", std::string("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10));
    workDir.writeFile("zensave.fld", std::string(990, '\x02'));
    workDir.writeFile("zensave.gnr", std::string("\x07\x00", 2));
    workDir.writeFile("zensave.cnf.4242.tmp", "");
    const auto before = filesIn(workDir.path());
    ASSERT_TRUE(startAtMenu());
    item(*term, 8);
    ASSERT_TRUE(term->waitForText(12, 24, "0007")) << term->screenDump();
    ASSERT_TRUE(waitForMenuAt(9));
    quit();
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (ExitStatus{true, 0, 0}));
    std::string screen;
    for (int row = 1; row <= term->rows(); ++row) screen += term->rowText(row);
    EXPECT_NE(screen.find("zentilo: left in place, no record of a save proves it: zensave.cnf.4242.tmp"),
              std::string::npos)
        << term->screenDump();
    EXPECT_EQ(filesIn(workDir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Endings, e2eRescue, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Endings, e2eRescueRefused, ::testing::ValuesIn(endingsOnTheTerminal()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e
