// The save under a crash of a generic POSIX file system: a name made,
// linked, renamed or removed is on the disk only once its directory has been
// flushed, and until then any of those changes may or may not have reached
// it; a file's bytes are on the disk only once the file has been flushed.
// Every state such a crash can leave, at every point of the save, is built
// as a real directory, and a load there must find the whole old set or the
// whole new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/io_failure.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "support/sample_sets.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the save did to the directory's names and the files' bytes, in order.
struct Event {
    enum Kind { name, remove, rename, directoryFlush, fileFlush } kind;
    std::string from, to;  // name: `to` names inode `inode`; rename: from -> to; remove: from
    ino_t inode = 0;
    std::string bytes;  // fileFlush: the file's bytes at the flush
};

// The system's calls, each change to a name or a flush noted as an event.
class RecordingCalls : public FileCalls {
public:
    std::vector<Event> events;

    int open(const char* path, int flags, mode_t mode) override {
        struct stat before;
        const bool existed = ::lstat(path, &before) == 0;
        int fd = FileCalls::open(path, flags, mode);
        if (fd >= 0) {
            paths_[fd] = path;
            struct stat info;
            if (!existed && (flags & O_CREAT) != 0 && ::fstat(fd, &info) == 0) {
                events.push_back({Event::name, "", path, info.st_ino, {}});
            }
        }
        return fd;
    }
    int fsync(int fd) override {
        int result = FileCalls::fsync(fd);
        struct stat info;
        if (result == 0 && ::fstat(fd, &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                events.push_back({Event::directoryFlush, "", "", 0, {}});
            } else {
                events.push_back({Event::fileFlush, "", "", info.st_ino, contentOf(paths_[fd])});
            }
        }
        return result;
    }
    int link(const char* from, const char* to) override {
        int result = FileCalls::link(from, to);
        struct stat info;
        if (result == 0 && ::lstat(to, &info) == 0) events.push_back({Event::name, "", to, info.st_ino, {}});
        return result;
    }
    int rename(const char* from, const char* to) override {
        int result = FileCalls::rename(from, to);
        if (result == 0) events.push_back({Event::rename, from, to, 0, {}});
        return result;
    }
    int unlink(const char* path) override {
        int result = FileCalls::unlink(path);
        if (result == 0) events.push_back({Event::remove, path, "", 0, {}});
        return result;
    }

private:
    std::map<int, std::string> paths_;
};

struct Disk {
    std::map<std::string, ino_t> names;
    std::map<ino_t, std::string> bytes;
};

// The disk after the events up to `end`, with the name changes since the
// last directory flush applied only where `kept` says; nullopt for a state
// no file system can reach (a rename of a name never made).
std::optional<Disk> crashState(Disk disk, const std::vector<Event>& events, std::size_t end,
                               const std::vector<bool>& kept) {
    std::size_t lastFlush = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (events[i].kind == Event::directoryFlush) lastFlush = i + 1;
    }
    std::size_t pending = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const Event& e = events[i];
        if (e.kind == Event::fileFlush) {
            disk.bytes[e.inode] = e.bytes;
            continue;
        }
        if (e.kind == Event::directoryFlush) continue;
        if (i >= lastFlush && !kept[pending++]) continue;
        if (e.kind == Event::name) {
            disk.names[e.to] = e.inode;
        } else if (e.kind == Event::remove) {
            disk.names.erase(e.from);
        } else {
            auto from = disk.names.find(e.from);
            if (from == disk.names.end()) return std::nullopt;
            disk.names[e.to] = from->second;
            disk.names.erase(from);
        }
    }
    return disk;
}

std::size_t pendingChanges(const std::vector<Event>& events, std::size_t end) {
    std::size_t pending = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (events[i].kind == Event::directoryFlush) pending = 0;
        if (events[i].kind == Event::name || events[i].kind == Event::remove || events[i].kind == Event::rename) {
            ++pending;
        }
    }
    return pending;
}

// The state as files: each inode once, its other names hard links to it.
void build(const Disk& disk, const fs::path& dir) {
    std::map<ino_t, fs::path> made;
    for (const auto& [name, inode] : disk.names) {
        const fs::path path = dir / name;
        auto first = made.find(inode);
        if (first != made.end()) {
            fs::create_hard_link(first->second, path);
            continue;
        }
        auto bytes = disk.bytes.find(inode);
        std::ofstream(path, std::ios::binary) << (bytes == disk.bytes.end() ? std::string() : bytes->second);
        made[inode] = path;
    }
}

Game newGame() { return patternedGame(); }
const SaveBytes& kOldSet = kOldSaveBytes;

class SaveCrashStates : public ::testing::TestWithParam<bool> {};

TEST_P(SaveCrashStates, EveryStateACrashLeavesLoadsTheOldSetOrTheNew) {
    const bool overOldSet = GetParam();
    Disk before;
    std::vector<Event> events;
    {
        ScratchDirectory dir;  // entered
        if (overOldSet) {
            const char* names[] = {kSettingsFileName, kFieldFileName, kCounterFileName};
            for (int i = 0; i < 3; ++i) {
                dir.writeFile(names[i], kOldSet[i]);
                struct stat info;
                ASSERT_EQ(::stat(names[i], &info), 0);
                before.names[names[i]] = info.st_ino;
                before.bytes[info.st_ino] = kOldSet[i];
            }
        }
        RecordingCalls calls;
        PosixSaveStore(calls).save(newGame());
        events = calls.events;
    }
    const SaveBytes newSet = saveBytesOf(newGame());
    int states = 0, oldSets = 0, newSets = 0;
    for (std::size_t end = 0; end <= events.size(); ++end) {
        const std::size_t pending = pendingChanges(events, end);
        ASSERT_LE(pending, 12u);
        for (std::size_t mask = 0; mask < (std::size_t{1} << pending); ++mask) {
            std::vector<bool> kept(pending);
            for (std::size_t b = 0; b < pending; ++b) kept[b] = (mask >> b & 1) != 0;
            std::optional<Disk> disk = crashState(before, events, end, kept);
            if (!disk) continue;
            ++states;
            ScratchDirectory dir;
            build(*disk, dir.path());
            FileCalls calls;
            Game loaded;
            initWorld(loaded);
            const std::string where = "after event " + std::to_string(end) + ", changes kept " + std::to_string(mask);
            try {
                PosixSaveStore(calls).load(loaded);
            } catch (const IoFailure& failure) {
                EXPECT_FALSE(overOldSet) << where << ": the old set would have loaded, code " << int(failure.code);
                EXPECT_EQ(failure.code, kFileNotFound) << where;
                ++oldSets;
                continue;
            }
            const SaveBytes got = saveBytesOf(loaded);
            if (got == newSet) {
                ++newSets;
            } else if (overOldSet && got == kOldSet) {
                ++oldSets;
            } else {
                ADD_FAILURE() << where << ": a mixed set loaded";
            }
            if (HasFailure()) return;
        }
    }
    std::cout << states << " crash states over " << events.size() << " events: " << oldSets << " old sets, "
              << newSets << " new sets\n";
    EXPECT_GT(oldSets, 0);
    EXPECT_GT(newSets, 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, SaveCrashStates, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "OverAnOldSet" : "FirstSave"); });

}  // namespace
}  // namespace zentilo
