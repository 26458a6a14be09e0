// Too many open files, for real: once the program waits at its menu its limit
// of open descriptors is lowered (prlimit) to leave it room for no file, or
// for one to three, so that the system itself refuses an open with EMFILE.
// The load, which holds its three files open together beside the locked
// directory, and the save must stop with code 004 on the screen and as the
// exit status, with no farewell, the previous save files byte for byte as
// they were, and the terminal restored.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

// In a sanitizer build the program cannot be run out of descriptors: the
// undefined-behaviour sanitizer checks a virtual call by probing memory
// through a pipe of its own, and reports a false fault when it cannot make one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

// The descriptor numbers the program has open.
std::set<int> openDescriptors(pid_t pid) {
    std::set<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        fds.insert(std::stoi(entry.path().filename().string()));
    }
    return fds;
}

// A limit under which the program's next `spare` opens succeed and the one
// after them fails: an open takes the lowest free number, and fails when that
// number is not below the limit.
rlim_t limitLeaving(pid_t pid, int spare) {
    std::set<int> fds = openDescriptors(pid);
    int next = 0;
    for (int taken = 0; taken <= spare; ++next) {
        if (fds.count(next) == 0) ++taken;
    }
    return static_cast<rlim_t>(next - 1);
}

struct FaultCase {
    const char* name;
    bool load;        // false: step and quit, which saves
    bool oldFiles;    // save files there before the run
    int spare;        // descriptors left free
    const char* line;
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class e2eSaveFaults : public ZentiloE2eTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(workDir.path())) {
            found[entry.path().filename()] = workDir.readFile(entry.path().filename().string());
        }
        return found;
    }
};

TEST_P(e2eSaveFaults, TooManyOpenFilesStopsWith004AndLeavesTheFiles) {
    if (kSanitizerBuild) GTEST_SKIP() << "the sanitizers need descriptors of their own";
    const FaultCase& c = GetParam();
    if (c.oldFiles) {
        workDir.writeFile("zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10));
        workDir.writeFile("zensave.fld", std::string(990, '\x03'));
        workDir.writeFile("zensave.gnr", std::string("\x29\x00", 2));
    }
    const auto before = files();
    ASSERT_TRUE(startAtMenu());
    rlimit limit{limitLeaving(term->pid(), c.spare), limitLeaving(term->pid(), c.spare)};
    ASSERT_EQ(prlimit(term->pid(), RLIMIT_NOFILE, &limit, nullptr), 0);

    if (c.load) {
        term->send(std::string(keys::up) + keys::up + keys::up + keys::enter);
    } else {
        ASSERT_NO_FATAL_FAILURE(stepAndQuit());
    }
    auto status = term->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, (ExitStatus{true, 4, 0})) << status->describe();

    const std::string line = c.line;
    if (c.load) {
        // After "Lataan..." at the foot of the screen, which the line end scrolled up.
        EXPECT_EQ(term->text(59, 23, 22) + term->text(1, 24, 9), line) << term->screenDump();
        EXPECT_EQ(term->text(12, 23, 4), "0000") << "nothing was loaded";
    } else {
        // At the top of the screen the quit prompt cleared, with no farewell after it.
        EXPECT_EQ(term->text(1, 1, static_cast<int>(line.size())), line) << term->screenDump();
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(term->rowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(files(), before) << "byte for byte, and no temporary left";
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, e2eSaveFaults,
    ::testing::Values(
        // The save files' directory, locked first, holds a descriptor of its
        // own: with no room its open is the one refused.
        FaultCase{"LoadWithNoRoom", true, true, 0, "Runtime error 004 at 0005:0013."},
        FaultCase{"LoadWithRoomForOne", true, true, 1, "Runtime error 004 at 0001:0010."},
        FaultCase{"LoadWithRoomForTwo", true, true, 2, "Runtime error 004 at 0002:0010."},
        FaultCase{"LoadWithRoomForThree", true, true, 3, "Runtime error 004 at 0003:0010."},
        FaultCase{"SaveOverOldFilesWithNoRoom", false, true, 0, "Runtime error 004 at 0005:002A."},
        FaultCase{"SaveWithNoOldFilesAndNoRoom", false, false, 0, "Runtime error 004 at 0005:002A."},
        // Even the look whether an old file may be written is an open.
        FaultCase{"SaveWithRoomForOne", false, true, 1, "Runtime error 004 at 0001:0020."},
        // The save holds its temporaries open until all are written: those
        // made before the refusal must go again.
        FaultCase{"SaveWithRoomForTwo", false, true, 2, "Runtime error 004 at 0002:0021."},
        FaultCase{"SaveWithRoomForThree", false, true, 3, "Runtime error 004 at 0003:0021."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo::e2e
