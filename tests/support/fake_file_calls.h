#pragma once
// The system's file calls with faults put in, for every test that hands the
// program its file calls: a chosen call on a chosen file fails with a chosen
// errno (every time, or only its nth time), as it would for a full disk, a
// read-only file, a permission that root (which runs the tests in CI)
// ignores, or a signal (EINTR). Every call is logged and counted, a hook may
// look at the program's state as each one is made, and the process may be
// killed just before a chosen call, as a crash or SIGKILL would stop it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/file_calls.h"

namespace zentilo::testing {

enum class Call {
    open, read, write, fchmod, fsync, close, rename, unlink, ftruncate, link,
    stat, lstat, fstat, readlink, access, flock, opendir, readdir, closedir, mkdir, rmdir
};

struct Fault {
    Call call;
    // The file: as the call names it, or its last part; "*x" names every
    // file whose name ends in x; "" every file. A rename or link matches by
    // either of its names.
    std::string path;
    int error;                     // errno
    bool writeAccessOnly = false;  // open: fails only when write access is asked for
    int nth = 0;                   // 0: every matching call fails; n: only the nth one
};

class FakeFileCalls : public FileCalls {
public:
    void add(const Fault& fault) { faults_.push_back({fault, 0}); }
    // Opening `from` opens `to` instead (for files outside the test's directory).
    void redirect(const std::string& from, const std::string& to) { redirects_[from] = to; }

    // "open zensave.cnf", "write zensave.fld.123.tmp", "rename zensave.cnf.123.tmp zensave.cnf",
    // "fsync <directory .>" ...
    std::vector<std::string> log;
    std::function<void(const std::string& entry)> onCall;
    // Killed with SIGKILL just before this call (counted from 1 over every
    // call); 0: never.
    int killBeforeCall = 0;
    // Stopped as by a crash just before this call, within the process: from
    // that call on every call fails with EIO and changes nothing, except
    // that a close still closes, as the system closes a dead process's
    // descriptors (and lets go of its locks). Whatever the program does
    // after, the disk holds what a kill at that call leaves. 0: never.
    int crashBeforeCall = 0;
    bool crashed() const { return crashed_; }
    // An fsync that succeeds without waiting for the disk: for the tests
    // that run a save thousands of times and need its calls, not its
    // durability.
    bool flushesSkipped = false;
    // How many calls have been made.
    int calls() const { return static_cast<int>(log.size()); }
    // How many log entries start with the text ("rename", "fsync <directory").
    int count(const std::string& start) const;

    // A directory the player may not write: access() refuses W_OK, and no
    // new file may be made in it.
    bool directoryUnwritable = false;
    // Opens beyond this many descriptors held at once fail with EMFILE; -1:
    // no limit.
    int descriptorRoom = -1;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int ftruncate(int fd, off_t length) override;
    int link(const char* from, const char* to) override;
    int mkdir(const char* path, mode_t mode) override;
    int rmdir(const char* path) override;
    int stat(const char* path, struct stat* info) override;
    int lstat(const char* path, struct stat* info) override;
    int fstat(int fd, struct stat* info) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int access(const char* path, int mode) override;
    int flock(int fd, int operation) override;
    DIR* opendir(const char* path) override;
    struct dirent* readdir(DIR* directory) override;
    int closedir(DIR* directory) override;

private:
    struct PlannedFault {
        Fault fault;
        int seen;
    };
    // Logs the call (killing the process first where planned); true (errno
    // set) when a fault applies to it.
    bool failing(Call call, const std::string& entry, const std::vector<std::string>& paths, int openFlags = 0);
    std::string pathOf(int fd) const;

    // A close or closedir: it closes even when it fails.
    template <class Close>
    int closing(Call call, const std::string& path, Close close);

    bool crashed_ = false;
    std::vector<PlannedFault> faults_;
    std::map<std::string, std::string> redirects_;
    std::map<int, std::string> openFiles_;
};

}  // namespace zentilo::testing
