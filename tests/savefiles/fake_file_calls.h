#pragma once
// The system's file calls with faults put in: a chosen call on a chosen file
// fails with a chosen errno, as it would for a full disk, a read-only file or
// a permission that root (which runs the tests in CI) ignores. Every call is
// logged, and a hook may look at the program's state as each one is made.
// A test hands it to the program in place of the system's calls.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/file_calls.h"

namespace zentilo::testing {

enum class Call { open, read, write, fchmod, fsync, close, rename, unlink };

struct Fault {
    Call call;
    std::string path;  // the file opened, or for rename the name replaced
    int error;         // errno
    bool writeAccessOnly = false;  // open: fails only when write access is asked for
};

class FakeFileCalls : public FileCalls {
public:
    void add(const Fault& fault) { faults_.push_back(fault); }
    // Opening `from` opens `to` instead (for files outside the test's directory).
    void redirect(const std::string& from, const std::string& to) { redirects_[from] = to; }

    // "open zensave.cnf", "write zensave.fld.123.tmp", "rename zensave.cnf.123.tmp zensave.cnf" ...
    std::vector<std::string> log;
    std::function<void(const std::string& entry)> onCall;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;

private:
    // Logs the call; true (errno set) when a fault applies to it.
    bool failing(Call call, const std::string& path, const std::string& entry, int openFlags = 0);
    std::string pathOf(int fd) const;

    std::vector<Fault> faults_;
    std::map<std::string, std::string> redirects_;
    std::map<int, std::string> openFiles_;
};

}  // namespace zentilo::testing
