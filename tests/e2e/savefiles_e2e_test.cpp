// The save files with the real program in a terminal: a save on quitting
// loaded by a later run, and the stops of failed file operations as a user
// sees them: the "Runtime error" line on the screen, the code as the exit
// status, the terminal restored and the previous save files untouched. A
// full disk comes from the file size limit; refused permissions from running
// the program as nobody, since root would be let through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/as_nobody.h"
#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

const std::array<std::string, 3> kNames = {"zensave.cnf", "zensave.fld", "zensave.gnr"};

// The PC colour each cell level is painted in.
int levelLook(int level) {
    const int colours[] = {pc::blue, pc::darkGrey, pc::lightGrey, pc::white, pc::lightCyan};
    return colours[level - 1];
}

class e2eSaveFiles : public ZentiloE2eTest {
protected:
    // Old save files with bytes that no save of this test would write.
    void writeOldFiles() {
        workDir.writeFile("zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10));
        std::string field(990, '\x01');
        for (std::size_t i = 0; i < field.size(); i += 7) field[i] = static_cast<char>(2 + i % 4);
        workDir.writeFile("zensave.fld", field);
        workDir.writeFile("zensave.gnr", std::string("\x29\x00", 2));  // 41
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(workDir.path())) {
            found[entry.path().filename()] = workDir.readFile(entry.path().filename().string());
        }
        return found;
    }

    // From item 1: the step, shown by the counter it leaves, then quit.
    // From item 1 to " Lataa          " and run it.
    void load() {
        term->send(std::string(keys::up) + keys::up + keys::up);
        ASSERT_TRUE(waitForMenuAt(9));
        term->send(keys::enter);
    }
    ExitStatus exitStatus() {
        auto status = term->waitExit();
        EXPECT_TRUE(status.has_value()) << "still running";
        return status.value_or(ExitStatus{});
    }
    void expectTerminalRestored() {
        EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
            << termiosDifference(term->initialTermios(), term->currentTermios());
        EXPECT_TRUE(term->props().cursorVisible);
    }
    // Steps, quits, and sees the save stop: the code as the exit status, its
    // line at the top left of the cleared screen with no farewell below it,
    // and the files as they were.
    void expectTheSaveToStop(int code, const std::string& line) {
        const auto before = files();
        stepAndQuit();
        EXPECT_EQ(exitStatus(), (ExitStatus{true, code, 0}));
        EXPECT_EQ(term->text(1, 1, static_cast<int>(line.size())), line);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(term->rowText(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(files(), before) << "byte for byte, and no temporary left";
        expectTerminalRestored();
    }
};

TEST_F(e2eSaveFiles, ASaveOnQuittingIsLoadedByALaterRun) {
    writeOldFiles();
    const std::string oldField = workDir.readFile("zensave.fld");
    ASSERT_TRUE(startAtMenu());
    load();
    ASSERT_TRUE(term->waitForText(12, 24, "0041")) << term->screenDump();
    term->send(std::string(keys::down) + keys::down + keys::down);
    ASSERT_TRUE(waitForMenuAt(1));
    stepAndQuit("0042");
    EXPECT_EQ(exitStatus(), (ExitStatus{true, 0, 0}));
    EXPECT_TRUE(cellsAre(*term, 1, 2, "Tämä oli Zentilo, elämää simuloiva peli.", Look{pc::white, pc::black}));
    EXPECT_TRUE(cellsAre(*term, 1, 10, "saat lukemalla ZENINFO.TXT -tiedoston.", Look{pc::lightGrey, pc::black}));
    EXPECT_EQ(term->cursor(), std::make_pair(1, 11));
    expectTerminalRestored();

    auto saved = files();
    ASSERT_EQ(saved.size(), 3u) << "the three files and nothing else";
    EXPECT_EQ(saved["zensave.cnf"], std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10))
        << "the loaded settings, spare bytes and all";
    EXPECT_EQ(saved["zensave.gnr"], std::string("\x2A\x00", 2));
    const std::string field = saved["zensave.fld"];
    ASSERT_EQ(field.size(), 990u);
    EXPECT_NE(field, oldField) << "the step changed the field";
    const auto savedTime = std::filesystem::last_write_time(workDir.file("zensave.fld"));

    // A later run loads what was saved and paints it.
    term.reset();
    ASSERT_TRUE(startAtMenu());
    load();
    ASSERT_TRUE(term->waitForText(12, 24, "0042")) << term->screenDump();
    ASSERT_TRUE(term->settle());
    for (int column = 2; column <= 56; ++column) {
        for (int row = 4; row <= 21; ++row) {
            int level = field[static_cast<std::size_t>((column - 2) * 18 + (row - 4))];
            ASSERT_TRUE(level >= 1 && level <= 5) << column << "," << row;
            ASSERT_TRUE(cellsAre(*term, column, row, "@", Look{levelLook(level), pc::blue})) << column << "," << row;
        }
    }
    // Nothing changed in this run: quitting leaves the files alone.
    quit();
    EXPECT_EQ(exitStatus(), (ExitStatus{true, 0, 0}));
    EXPECT_EQ(files(), saved);
    EXPECT_EQ(std::filesystem::last_write_time(workDir.file("zensave.fld")), savedTime);
}

TEST_F(e2eSaveFiles, LoadingWithoutFilesStopsWith002) {
    ASSERT_TRUE(startAtMenu());
    load();
    EXPECT_EQ(exitStatus(), (ExitStatus{true, 2, 0}));
    // Written where "Lataan..." left the cursor, (59, 24); the line end on the
    // bottom row scrolled the screen up by one.
    EXPECT_EQ(term->text(59, 23, 22) + term->text(1, 24, 9), "Runtime error 002 at 0001:0010.");
    EXPECT_EQ(term->text(25, 23, 9), "Lataan...");
    EXPECT_TRUE(outlineIs(*term, 1, 2, 57, 21, "\u2592", Look{pc::lightGrey, pc::black}));
    EXPECT_TRUE(files().empty());
    expectTerminalRestored();
}

TEST_F(e2eSaveFiles, AFullDiskLeavesThePreviousFilesAsTheyWere) {
    writeOldFiles();
    PtyOptions options = zentilo();
    // 512 bytes: the settings fit, the field does not.
    options.argv = {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\"", ZENTILO_BINARY};
    start(options);
    ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
    expectTheSaveToStop(101, "Runtime error 101 at 0002:0023.");
}

// As an unprivileged user, for whom file permissions hold.
class e2eSaveFilesAsNobody : public e2eSaveFiles {
protected:
    void SetUp() override {
        std::string whyNot;
        setpriv = nobodySetpriv(whyNot);
        if (setpriv.empty()) GTEST_SKIP() << whyNot;
        ASSERT_EQ(chown(workDir.path().c_str(), kNobody, kNogroup), 0);
    }
    void giveToNobody(const std::string& name, mode_t mode) {
        ASSERT_EQ(chown(workDir.file(name).c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(chmod(workDir.file(name).c_str(), mode), 0);
    }
    void startAsNobody() {
        PtyOptions options = zentilo();
        options.argv = nobodyArgv(setpriv);
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
    }
    std::string setpriv;
};

TEST_F(e2eSaveFilesAsNobody, SavesInItsOwnDirectory) {
    startAsNobody();
    stepAndQuit();
    EXPECT_EQ(exitStatus(), (ExitStatus{true, 0, 0}));
    for (const std::string& name : kNames) {
        struct stat info;
        ASSERT_EQ(stat(workDir.file(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_uid, kNobody) << name;
    }
}

TEST_F(e2eSaveFilesAsNobody, ASaveFileThatMayNotBeWrittenCannotBeLoaded) {
    writeOldFiles();
    for (const std::string& name : kNames) giveToNobody(name, 0644);
    giveToNobody("zensave.fld", 0444);
    startAsNobody();
    load();
    EXPECT_EQ(exitStatus(), (ExitStatus{true, 5, 0}));
    EXPECT_EQ(term->text(59, 23, 22) + term->text(1, 24, 9), "Runtime error 005 at 0002:0010.");
    EXPECT_TRUE(cellsAre(*term, 12, 23, "0000", Look{pc::white, pc::black})) << "nothing was loaded";
    expectTerminalRestored();
}

TEST_F(e2eSaveFilesAsNobody, SavingOntoAFileThatMayNotBeWrittenStopsWith005) {
    writeOldFiles();
    for (const std::string& name : kNames) giveToNobody(name, 0644);
    giveToNobody("zensave.cnf", 0444);
    startAsNobody();
    expectTheSaveToStop(5, "Runtime error 005 at 0001:0020.");
}

// Two of the files may be written, but the third is missing and nothing new
// may be made in the directory: the set cannot be written whole, so the save
// stops before it touches anything and the two files stay as they were.
TEST_F(e2eSaveFilesAsNobody, AFileThatCannotBeMadeStopsTheSaveWith005BeforeAnyIsTouched) {
    writeOldFiles();
    for (const std::string& name : kNames) giveToNobody(name, 0666);
    ASSERT_EQ(unlink(workDir.file("zensave.gnr").c_str()), 0);
    ASSERT_EQ(chown(workDir.path().c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(workDir.path().c_str(), 0755), 0);
    startAsNobody();
    expectTheSaveToStop(5, "Runtime error 005 at 0001:0021.");
}

}  // namespace
}  // namespace zentilo::e2e
