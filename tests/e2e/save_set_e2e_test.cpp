// Saving where the new set cannot simply be renamed over the old one, run as
// nobody so that permissions hold: a sticky directory holding another user's
// save file, a directory the player may not write holding the player's own
// files, and save files that are symbolic links. Each save must end as a
// quit does (status 0, the farewell), with the new set byte for byte where
// it belongs, the files' owners and modes kept, the links still links, and
// no temporary or kept name left beside them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/as_nobody.h"
#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 1;  // neither the player nor root
constexpr gid_t kOtherGroup = 1;

const std::array<std::string, 3> kNames = {"zensave.cnf", "zensave.fld", "zensave.gnr"};
// Bytes that no save of these tests writes.
const std::map<std::string, std::string> kOldBytes = {
    {"zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10)},
    {"zensave.fld", std::string(990, '\x03')},
    {"zensave.gnr", std::string("\x29\x00", 2)},
};
// What one step from generation 0 with the default settings saves: the
// empty field stays empty.
const std::map<std::string, std::string> kNewBytes = {
    {"zensave.cnf", std::string("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10)},
    {"zensave.fld", std::string(990, '\x01')},
    {"zensave.gnr", std::string("\x01\x00", 2)},
};

struct FileFacts {
    uid_t owner;
    mode_t mode;
    ino_t inode;
    bool operator==(const FileFacts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const FileFacts& f) {
    return out << "owner " << f.owner << " mode " << std::oct << f.mode << std::dec << " inode " << f.inode;
}

class e2eSaveSet : public ZentiloE2eTest {
protected:
    void SetUp() override {
        std::string whyNot;
        setpriv = nobodySetpriv(whyNot);
        if (setpriv.empty()) GTEST_SKIP() << whyNot;
        ASSERT_EQ(chown(workDir.path().c_str(), kNobody, kNogroup), 0);
    }

    void place(const fs::path& path, uid_t owner, mode_t mode) {
        ASSERT_EQ(lchown(path.c_str(), owner, owner == kNobody ? kNogroup : kOtherGroup), 0) << path;
        if (!fs::is_symlink(path)) {
            ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
        }
    }
    void writeOld(const std::string& name, const std::string& bytes, uid_t owner, mode_t mode) {
        workDir.writeFile(name, bytes);
        place(workDir.file(name), owner, mode);
    }
    FileFacts facts(const std::string& name) const {
        struct stat info{};
        EXPECT_EQ(stat(workDir.file(name).c_str(), &info), 0) << name;
        return {info.st_uid, info.st_mode & 07777, info.st_ino};
    }

    // Every name under the working directory: a file's bytes, a link's
    // "-> target", a directory as "<directory>".
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(workDir.path())) {
            std::string name = entry.path().lexically_relative(workDir.path()).string();
            if (entry.is_symlink()) {
                found[name] = "-> " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                found[name] = "<directory>";
            } else {
                found[name] = workDir.readFile(name);
            }
        }
        return found;
    }

    // Starts as nobody, steps once and quits, which saves; the run must end
    // as a confirmed quit does.
    void stepAndQuitAsNobody() {
        PtyOptions options = zentilo();
        options.argv = nobodyArgv(setpriv);
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); }) && term->settle()) << term->screenDump();
        ASSERT_NO_FATAL_FAILURE(stepAndQuit());
        auto status = term->waitExit();
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << status->describe() << "\n" << term->screenDump();
        EXPECT_TRUE(cellsAre(*term, 1, 2, "Tämä oli Zentilo, elämää simuloiva peli.", Look{pc::white, pc::black}));
        EXPECT_TRUE(cellsAre(*term, 1, 10, "saat lukemalla ZENINFO.TXT -tiedoston.", Look{pc::lightGrey, pc::black}));
    }

    std::string setpriv;
};

// Who owns the directory and the three files, and whether the set may still
// be renamed into place (the new files are then new inodes) or must be
// written where it stands (the same inodes, the same owners).
struct PlaceCase {
    const char* name;
    uid_t directoryOwner;
    mode_t directoryMode;
    std::array<uid_t, 3> owners;  // zensave.cnf, .fld, .gnr
    std::array<mode_t, 3> modes;
    bool inPlace;
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class e2eSaveSetPlaces : public e2eSaveSet, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(e2eSaveSetPlaces, TheWholeNewSetIsSaved) {
    const PlaceCase& c = GetParam();
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        writeOld(kNames[i], kOldBytes.at(kNames[i]), c.owners[i], c.modes[i]);
    }
    ASSERT_EQ(chown(workDir.path().c_str(), c.directoryOwner, c.directoryOwner == kNobody ? kNogroup : 0), 0);
    ASSERT_EQ(chmod(workDir.path().c_str(), c.directoryMode), 0);
    std::map<std::string, FileFacts> before;
    for (const std::string& name : kNames) before[name] = facts(name);

    stepAndQuitAsNobody();

    EXPECT_EQ(contents(), kNewBytes) << "the three new files and nothing beside them";
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        FileFacts now = facts(kNames[i]);
        EXPECT_EQ(now.mode, c.modes[i]) << kNames[i];
        if (c.inPlace) {
            EXPECT_EQ(now, before[kNames[i]]) << kNames[i] << " written where it stands";
        } else {
            EXPECT_NE(now.inode, before[kNames[i]].inode) << kNames[i] << " replaced by a rename";
        }
    }
}

constexpr mode_t kSticky = 01777;
INSTANTIATE_TEST_SUITE_P(
    Directories, e2eSaveSetPlaces,
    ::testing::Values(
        // As /tmp with another user's counter file: it may be written but not
        // renamed over, so the whole set is written in place.
        PlaceCase{"StickyDirectoryWithAnotherUsersFile", 0, kSticky, {kNobody, kNobody, kOtherUser},
                  {0644, 0644, 0666}, true},
        PlaceCase{"RootsDirectoryWithThePlayersFiles", 0, 0755, {kNobody, kNobody, kNobody}, {0644, 0644, 0644},
                  true},
        // Where every file may be renamed over, the set still is.
        PlaceCase{"StickyDirectoryWithThePlayersFiles", 0, kSticky, {kNobody, kNobody, kNobody},
                  {0644, 0600, 0644}, false},
        PlaceCase{"TheOwnersStickyDirectoryWithAnotherUsersFile", kNobody, kSticky, {kNobody, kNobody, kOtherUser},
                  {0644, 0644, 0666}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A save file that is a symbolic link (or a chain of them) into a directory
// "saves": the file at the end gets the new bytes, and the links stay.
struct LinkCase {
    const char* name;
    const char* saveFile;
    // Each link and the text it holds, the first named saveFile; "@" at the
    // start of a text stands for the working directory.
    std::vector<std::pair<std::string, std::string>> links;
    const char* target;  // under saves/
    bool targetExists;
    bool savesWritable;  // saves/ is nobody's, or root's 0755
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class e2eSaveSetLinks : public e2eSaveSet, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(e2eSaveSetLinks, TheLinkStaysAndLeadsToTheNewBytes) {
    const LinkCase& c = GetParam();
    const fs::path saves = workDir.file("saves");
    ASSERT_TRUE(fs::create_directory(saves));
    place(saves, c.savesWritable ? kNobody : 0, 0755);
    if (!c.savesWritable) {
        ASSERT_EQ(chown(saves.c_str(), 0, 0), 0);
    }
    const std::string target = std::string("saves/") + c.target;
    if (c.targetExists) {
        workDir.writeFile(target, kOldBytes.at(c.saveFile));
        place(workDir.file(target), kNobody, 0600);
    }
    std::map<std::string, std::string> expected = {{"saves", "<directory>"}, {target, kNewBytes.at(c.saveFile)}};
    for (const auto& [link, text] : c.links) {
        std::string resolved = text.starts_with("@") ? workDir.path().string() + text.substr(1) : text;
        fs::create_symlink(resolved, workDir.file(link));
        place(workDir.file(link), kNobody, 0);
        expected[link] = "-> " + resolved;
    }
    for (const std::string& name : kNames) {
        if (name == c.saveFile) continue;
        writeOld(name, kOldBytes.at(name), kNobody, 0644);
        expected[name] = kNewBytes.at(name);
    }

    stepAndQuitAsNobody();

    EXPECT_EQ(contents(), expected) << "links kept, the new bytes at their end, nothing left beside them";
    if (c.targetExists) {
        EXPECT_EQ(facts(target).mode, 0600u) << "the mode of the file the link leads to";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, e2eSaveSetLinks,
    ::testing::Values(
        LinkCase{"ARelativeLink", "zensave.fld", {{"zensave.fld", "saves/field.dat"}}, "field.dat", true, true},
        LinkCase{"AnAbsoluteLink", "zensave.cnf", {{"zensave.cnf", "@/saves/settings.dat"}}, "settings.dat", true,
                 true},
        LinkCase{"AChainOfLinks", "zensave.gnr",
                 {{"zensave.gnr", "counter.link"}, {"counter.link", "saves/counter.dat"}}, "counter.dat", true, true},
        // The file the link names is made.
        LinkCase{"ALinkToAFileNotYetThere", "zensave.fld", {{"zensave.fld", "saves/field.dat"}}, "field.dat", false,
                 true},
        // Nothing new may be made beside the file, which is written through the link.
        LinkCase{"ALinkIntoADirectoryThePlayerMayNotWrite", "zensave.fld", {{"zensave.fld", "saves/field.dat"}},
                 "field.dat", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e
