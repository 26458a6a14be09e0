// Save files and the help text that are no regular files: a FIFO (with no
// writer, or with one that writes nothing), a link to /dev/zero or /dev/tty
// (as root, to a node of that device in the test's directory), a character
// device node, a socket. Opening any of them must not block,
// nor reading spin: Lataa, the save and Apua!!! stop with code 005 within a
// second, the terminal restored, and nothing replaced or written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const std::array<std::string, 3> kSaveNames = {"zensave.cnf", "zensave.fld", "zensave.gnr"};
const std::map<std::string, std::string> kOldSet = {
    {"zensave.cnf", std::string("\x08\x0F\x13\x17\x02\x5A\xA5\x00\x01\x00", 10)},
    {"zensave.fld", std::string(990, '\x03')},
    {"zensave.gnr", std::string("\x29\x00", 2)},
};

enum class Kind { fifo, fifoWithIdleWriter, linkToZero, linkToTty, characterDevice, socket };
enum class Use { load, save, help };

struct SpecialCase {
    Kind kind;
    Use use;
    int file;  // of kSaveNames, for a load or a save
};
std::string nameOf(const SpecialCase& c) {
    const char* kinds[] = {"Fifo", "FifoWithIdleWriter", "LinkToDevZero", "LinkToDevTty", "CharacterDevice",
                           "Socket"};
    const char* uses[] = {"Load", "Save", "Help"};
    std::string name = std::string(uses[static_cast<int>(c.use)]) + kinds[static_cast<int>(c.kind)];
    if (c.use != Use::help) name += "As" + std::string(1, "CFG"[c.file]);
    return name;
}
void PrintTo(const SpecialCase& c, std::ostream* out) { *out << nameOf(c); }

class e2eSpecialFiles : public ZentiloE2eTest, public ::testing::WithParamInterface<SpecialCase> {
protected:
    void TearDown() override {
        if (writer_ >= 0) close(writer_);
        if (socket_ >= 0) close(socket_);
        ZentiloE2eTest::TearDown();
    }

    // A link to the device. Root, whom no permission stops, links to a node
    // of the same device made in the test's directory: a program that
    // renamed over the link's end would otherwise replace the system's own
    // /dev entry.
    bool linkToDevice(const std::string& path, const char* device, dev_t number) {
        if (geteuid() != 0) {
            fs::create_symlink(device, path);
            return true;
        }
        const std::string node = workDir.file(fs::path(device).filename().string() + ".node").string();
        if (mknod(node.c_str(), S_IFCHR | 0666, number) != 0) return false;
        fs::create_symlink(node, path);
        return true;
    }

    // Makes the special file; false (with the test skipped) where it cannot be.
    bool plant(const std::string& name) {
        const std::string path = workDir.file(name).string();
        switch (GetParam().kind) {
            case Kind::fifo:
                return mkfifo(path.c_str(), 0666) == 0;
            case Kind::fifoWithIdleWriter:
                if (mkfifo(path.c_str(), 0666) != 0) return false;
                writer_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
                return writer_ >= 0;
            case Kind::linkToZero:
                return linkToDevice(path, "/dev/zero", makedev(1, 5));
            case Kind::linkToTty:
                return linkToDevice(path, "/dev/tty", makedev(5, 0));
            case Kind::characterDevice:
                // The node of /dev/null, made here: only root may.
                return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
            case Kind::socket: {
                socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                if (path.size() >= sizeof address.sun_path) return false;
                path.copy(address.sun_path, path.size());
                return bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            }
        }
        return false;
    }
    // What stands at each name: the bytes of a file, or its type.
    std::map<std::string, std::string> state() const {
        std::map<std::string, std::string> found;
        for (const std::string& name : workDir.names()) {
            auto status = fs::symlink_status(workDir.file(name));
            if (fs::is_symlink(status)) {
                found[name] = "-> " + fs::read_symlink(workDir.file(name)).string();
            } else if (fs::is_regular_file(status)) {
                found[name] = workDir.readFile(name);
            } else {
                found[name] = "<type " + std::to_string(static_cast<int>(status.type())) + ">";
            }
        }
        return found;
    }

    int writer_ = -1;
    int socket_ = -1;
};

TEST_P(e2eSpecialFiles, StopWith005AtOnceAndReplaceNothing) {
    const SpecialCase& c = GetParam();
    std::string special = c.use == Use::help ? "zentilo.txt" : kSaveNames[static_cast<std::size_t>(c.file)];
    if (c.use != Use::help) {
        for (const auto& [name, bytes] : kOldSet) {
            if (name != special) workDir.writeFile(name, bytes);
        }
    }
    if (!plant(special)) GTEST_SKIP() << "cannot make " << nameOf(c) << " here";
    const auto before = state();
    ASSERT_TRUE(startAtMenu());

    std::string line;
    const std::string file = "000" + std::to_string(c.file + 1);
    if (c.use == Use::load) {
        term->send(std::string(keys::up) + keys::up + keys::up);
        ASSERT_TRUE(waitForMenuAt(9));
        term->send(keys::enter);
        line = "Runtime error 005 at " + file + ":0010.";
    } else if (c.use == Use::save) {
        term->send(keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, "0001")) << term->screenDump();
        term->send(keys::escape);
        ASSERT_TRUE(term->waitForText(60, 3, "LOPETETAANKO ???")) << term->screenDump();
        term->send(keys::escape);
        line = "Runtime error 005 at " + file + ":0020.";
    } else {
        term->send(std::string(keys::up) + keys::up);
        ASSERT_TRUE(waitForMenuAt(10));
        term->send(keys::enter);
        line = "Runtime error 005 at 0004:0030.";
    }
    auto status = term->waitExit(milliseconds{1000});
    ASSERT_TRUE(status.has_value()) << "still running a second later:\n" << term->screenDump();
    EXPECT_EQ(*status, (ExitStatus{true, 5, 0})) << status->describe();
    // After "Lataan..." at the foot of the screen (the line end scrolled it
    // up), at the top of the screen the quit prompt cleared, or under the
    // help's header.
    const int length = static_cast<int>(line.size());
    std::string shown = c.use == Use::load   ? term->text(59, 23, 22) + term->text(1, 24, length - 22)
                        : c.use == Use::save ? term->text(1, 1, length)
                                             : term->text(1, 2, length);
    EXPECT_EQ(shown, line) << term->screenDump();
    EXPECT_TRUE(sameTermios(term->initialTermios(), term->currentTermios()))
        << termiosDifference(term->initialTermios(), term->currentTermios());
    EXPECT_EQ(state(), before) << "nothing replaced, written or left beside";
}

std::vector<SpecialCase> allCases() {
    std::vector<SpecialCase> cases;
    for (Kind kind : {Kind::fifo, Kind::fifoWithIdleWriter, Kind::linkToZero, Kind::linkToTty,
                      Kind::characterDevice, Kind::socket}) {
        for (int file = 0; file < 3; ++file) {
            cases.push_back({kind, Use::load, file});
            cases.push_back({kind, Use::save, file});
        }
        cases.push_back({kind, Use::help, 0});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, e2eSpecialFiles, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace zentilo::e2e
