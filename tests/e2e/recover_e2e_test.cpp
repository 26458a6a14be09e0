// `zentilo --recover`: the newest rescue set (or a named one) becomes the
// saved game of the current directory, the set that stood there kept as a
// rescue set itself, so that twice swaps back; `--recover --list` lists
// them; with none, a clear message and status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using zentilo::testing::ScratchDirectory;

// status is the exit status, or -1 when the shell did not exit normally; out and err hold the two
// streams whole.
struct Outcome {
    int status;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class e2eRecover : public ::testing::Test {
protected:
    // The captured output goes to a directory of its own, so that the names found in here are only
    // the save files and whatever the program left.
    ScratchDirectory here{ScratchDirectory::Enter::no};
    ScratchDirectory state{ScratchDirectory::Enter::no};
    ScratchDirectory io{ScratchDirectory::Enter::no};
    fs::path root() const { return state.path() / "zentilo/rescue"; }

    // The paths are quoted for the shell but the arguments are not, so "--recover --list" arrives
    // as two words.
    Outcome run(const std::string& arguments) {
        const std::string command = "cd '" + here.path().string() + "' && XDG_STATE_HOME='" + state.path().string() +
                                    "' " + ZENTILO_BINARY + " " + arguments + " </dev/null >'" +
                                    (io.path() / "out").string() + "' 2>'" + (io.path() / "err").string() + "'";
        // std::system returns a wait status, not an exit status, so it has to be unpacked; its own
        // failure, -1, also ends as -1.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(io.path() / "out"), slurp(io.path() / "err")};
    }
    // A rescue set as a run that ended at that time left it.
    void rescueSet(const std::string& name, const std::string& field, char generation) {
        fs::create_directories(root() / name);
        const std::string dir = "zentilo/rescue/" + name + "/";
        // The length is given because the bytes contain NULs, at which a plain literal would be
        // cut short.
        state.writeFile(dir + "zensave.cnf", std::string("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10));
        state.writeFile(dir + "zensave.fld", field);
        // The generation takes two bytes, low byte first: 5 is written as 05 00.
        state.writeFile(dir + "zensave.gnr", std::string(1, generation) + '\0');
        // to_string takes the char as a number, so 5 becomes the text "5". The made line is the
        // same for every set, so it cannot tell two of them apart.
        state.writeFile(dir + "zentilo.rescue", "made 2026-01-01 00:00:00 UTC\nstarted-in /somewhere\ngeneration " +
                                                    std::to_string(generation) + "\nending Ctrl-C\n");
    }
    std::string fieldHere() const { return here.readFile("zensave.fld"); }
    // The iterator throws when the root does not exist, so a rescue set must have been made first.
    std::size_t sets() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(root())) count += entry.is_directory();
        return count;
    }
};

TEST_F(e2eRecover, WithNothingToRecoverSaysSoWithStatus1) {
    for (const char* arguments : {"--recover", "--recover --list", "--recover=20260101T000000Z-1"}) {
        Outcome o = run(arguments);
        EXPECT_EQ(o.status, 1) << arguments;
        EXPECT_NE(o.err.find("zentilo: "), std::string::npos) << arguments;
        EXPECT_NE(o.err.find(root().string()), std::string::npos) << arguments << ": " << o.err;
        EXPECT_TRUE(here.names().empty()) << arguments;
    }
}

TEST_F(e2eRecover, TheNewestBecomesTheSaveHereAndTheOldSetIsKeptSoTwiceSwapsBack) {
    // Each set has its own fill byte, 2, 3 or 4 for the one here, so the field alone shows which
    // set was put in place.
    rescueSet("20260101T000000Z-1", std::string(990, '\x02'), 5);
    rescueSet("20260102T000000Z-2", std::string(990, '\x03'), 7);
    here.writeFile("zensave.cnf", std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10));
    here.writeFile("zensave.fld", std::string(990, '\x04'));
    here.writeFile("zensave.gnr", std::string("\x2A\x00", 2));
    const auto before = here.contents();

    Outcome first = run("--recover");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(fieldHere(), std::string(990, '\x03')) << "the newest";
    EXPECT_NE(first.out.find("20260102T000000Z-2 (generation 7)"), std::string::npos) << first.out;
    // Two sets made above and one kept from here: the recovered set is copied, not used up.
    EXPECT_EQ(sets(), 3u) << "the set that was here kept as a rescue set";
    EXPECT_EQ(here.names().size(), 3u) << "nothing but the set here";

    // The newest set is now the one the first run kept, so the same command brings it back.
    Outcome second = run("--recover");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(here.contents(), before) << "swapped back, byte for byte";

    Outcome named = run("--recover=20260101T000000Z-1");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(fieldHere(), std::string(990, '\x02'));

    Outcome list = run("--recover --list");
    EXPECT_EQ(list.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Fatal, since front() and back() below need at least one line.
    ASSERT_EQ(lines.size(), sets());
    EXPECT_TRUE(lines.back().starts_with("20260101T000000Z-1  2026-01-01 00:00:00 UTC  generation 5  Ctrl-C  "
                                         "(in /somewhere)"))
        << lines.back();
    // Names begin with the UTC time, largest unit first, so comparing them as text compares their
    // times.
    EXPECT_GT(lines.front(), lines.back()) << "newest first";

    Outcome unknown = run("--recover=nosuch");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no rescue set 'nosuch'"), std::string::npos) << unknown.err;
}

TEST_F(e2eRecover, ADirectoryThatCannotTakeTheSetIsSaidWithStatus1) {
    rescueSet("20260101T000000Z-1", std::string(990, '\x02'), 5);
    // A directory under a save file's name stands in the way of the set.
    fs::create_directory(here.file("zensave.fld"));
    Outcome o = run("--recover");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("Runtime error 005 at 0002:0020."), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_directory(here.file("zensave.fld")));
    EXPECT_EQ(sets(), 1u) << "the rescue set stays";
}

}  // namespace
