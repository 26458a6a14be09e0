// The real program killed in the middle of its save: run under strace, which
// sends SIGKILL just as the program enters the nth call of one of the
// save's own system calls (the links that keep the old files, the modes, the
// flushes, the renames, the removal of the links), over an old set and in a
// first save. A later run's Lataa must show exactly the old game or exactly
// the new one, and no temporary or kept name may be left after it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

constexpr const char* kStrace = "/usr/bin/strace";

// A field that a step changes, so that the old and the new set differ in
// every file but the settings.
std::string oldField() {
    std::string field(990, '\x01');
    for (std::size_t i = 0; i < field.size(); i += 7) field[i] = static_cast<char>(2 + i % 4);
    return field;
}
const std::map<std::string, std::string> kOldSet = {
    {"zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10)},
    {"zensave.fld", oldField()},
    {"zensave.gnr", std::string("\x29\x00", 2)},  // 41
};

// The names in a set, for a message that does not print 990 bytes.
std::string namesOf(const std::map<std::string, std::string>& files) {
    std::string names;
    for (const auto& [name, bytes] : files) names += name + " (" + std::to_string(bytes.size()) + " B) ";
    return names;
}

struct KillCase {
    const char* call;  // the system call under which the save is killed
    int count;         // how many of them a save makes
    bool oldSet;       // false: the first save
    int newSets;       // of the kills, those after the first rename: the new set is whole
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.call << (c.oldSet ? " over an old set" : " first"); }

class e2eSaveKilled : public ZentiloE2eTest, public ::testing::WithParamInterface<KillCase> {
protected:
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const std::string& name : workDir.names()) found[name] = workDir.readFile(name);
        return found;
    }
    void prepare() {
        for (const std::string& name : workDir.names()) std::filesystem::remove(workDir.file(name));
        if (GetParam().oldSet) {
            for (const auto& [name, bytes] : kOldSet) workDir.writeFile(name, bytes);
        }
    }
    // From the menu: Lataa where there is a set, one step, quit (which saves).
    void playAndQuit() {
        if (GetParam().oldSet) {
            term->send(std::string(keys::up) + keys::up + keys::up);
            ASSERT_TRUE(waitForMenuAt(9)) << term->screenDump();
            term->send(keys::enter);
            ASSERT_TRUE(term->waitForText(12, 24, "0041")) << term->screenDump();
            term->send(std::string(keys::down) + keys::down + keys::down);
            ASSERT_TRUE(waitForMenuAt(1)) << term->screenDump();
            stepAndQuit("0042");
        } else {
            stepAndQuit("0001");
        }
    }
    // The program run to the end of a save, for the new set's bytes.
    std::map<std::string, std::string> savedUnkilled() {
        prepare();
        if (!startAtMenu()) return {};
        playAndQuit();
        EXPECT_EQ(term->waitExit(), (ExitStatus{true, 0, 0}));
        term.reset();
        return files();
    }
};

TEST_P(e2eSaveKilled, ALaterLoadFindsTheOldGameOrTheNew) {
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "no strace";
    const KillCase& c = GetParam();
    const auto newSet = savedUnkilled();
    ASSERT_EQ(newSet.size(), 3u);
    int oldGames = 0, newGames = 0;
    for (int n = 1; n <= c.count; ++n) {
        const std::string where = std::string("killed entering ") + c.call + " number " + std::to_string(n);
        prepare();
        PtyOptions options = zentilo();
        options.argv = {kStrace, "-f", "-o", "/dev/null", "-e", std::string("trace=") + c.call, "-e",
                        std::string("inject=") + c.call + ":signal=SIGKILL:when=" + std::to_string(n),
                        ZENTILO_BINARY};
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
        ASSERT_NO_FATAL_FAILURE(playAndQuit());
        auto killed = term->waitExit();
        ASSERT_TRUE(killed.has_value()) << where;
        ASSERT_EQ(*killed, (ExitStatus{false, 0, SIGKILL})) << where << ": " << killed->describe();
        term.reset();

        ASSERT_TRUE(startAtMenu()) << where;
        term->send(std::string(keys::up) + keys::up + keys::up);
        ASSERT_TRUE(waitForMenuAt(9)) << where;
        term->send(keys::enter);
        const std::string oldCounter = c.oldSet ? "0041" : "";
        const std::string newCounter = c.oldSet ? "0042" : "0001";
        auto counter = [&] { return term->text(12, 24, 4); };
        auto stopped = [&] { return term->text(59, 23, 13) == "Runtime error"; };
        ASSERT_TRUE(term->waitFor([&] {
            return counter() == newCounter || (c.oldSet && counter() == oldCounter && waitingAtMenu()) || stopped();
        })) << where << "\n" << term->screenDump();
        ASSERT_TRUE(term->settle());
        const std::string shown = stopped() ? "stopped" : counter();
        if (shown != "stopped") quit();
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << where;
        const auto after = files();
        if (shown == newCounter) {
            EXPECT_TRUE(after == newSet) << where << ": not the new set, whole, alone: " << namesOf(after);
            ++newGames;
        } else if (c.oldSet) {
            EXPECT_EQ(shown, oldCounter) << where;
            EXPECT_TRUE(after == kOldSet) << where << ": not the old set, whole, alone: " << namesOf(after);
            ++oldGames;
        } else {
            EXPECT_EQ(shown, "stopped") << where;
            EXPECT_EQ(*status, (ExitStatus{true, 2, 0})) << where << ": no set to load";
            EXPECT_TRUE(after.empty()) << where << ": left of the first save: " << namesOf(after);
            ++oldGames;
        }
        term.reset();
        if (HasFailure()) return;
    }
    // Killed once the record and the temporaries are written, the new set
    // is finished; before that, the old one comes back.
    EXPECT_EQ(newGames, c.newSets);
    EXPECT_EQ(oldGames, c.count - c.newSets);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, e2eSaveKilled,
    // fsync: the record and the directory, the three temporaries, then the
    // directory before the renames, after them, after the links' removal
    // and after the record's. unlink: the three links, then the record.
    ::testing::Values(KillCase{"link", 3, true, 0}, KillCase{"fchmod", 3, true, 0}, KillCase{"fsync", 9, true, 7},
                      KillCase{"rename", 3, true, 3}, KillCase{"unlink", 4, true, 4},
                      KillCase{"fsync", 9, false, 7}, KillCase{"rename", 3, false, 3}),
    [](const auto& info) {
        return std::string(info.param.call) + (info.param.oldSet ? "OverAnOldSet" : "InAFirstSave");
    });

}  // namespace
}  // namespace zentilo::e2e
