/*
 * Passes the program's file calls on to the system through FileCalls, after logging each one and
 * deciding whether it is to fail. Every override goes through failing() first, which logs, kills,
 * crashes, runs the hook and looks for a planned fault, in that order. The open calls record the
 * path behind each descriptor in openFiles_ and the close calls drop it, so calls that carry only
 * a descriptor can still be logged and matched by name. The size of that map is also what
 * descriptorRoom is measured against.
 */
#include "support/fake_file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

namespace zentilo::testing {
namespace {

// The suffix form is compared with the whole path, so "*" alone matches everything and "*.tmp"
// matches "a/b.tmp". A plain name matches the full path or the last part, so "zensave.cnf" also
// matches "saves/zensave.cnf".
bool names(const std::string& pattern, const std::string& path) {
    if (pattern.empty()) return true;
    if (pattern.front() == '*') return path.ends_with(pattern.substr(1));
    return path == pattern || std::filesystem::path(path).filename() == pattern;
}

// Lets an override set errno and return the failure value in one statement.
int fail(int error) {
    errno = error;
    return -1;
}

}  // namespace

// A plain prefix test: "open" counts the "opendir" entries too, while "open " with the space does
// not.
int FakeFileCalls::count(const std::string& start) const {
    int found = 0;
    for (const std::string& entry : log) found += entry.starts_with(start) ? 1 : 0;
    return found;
}

// The order of the steps matters. The entry is logged first, so calls() already includes this call
// and killBeforeCall = 1 means the very first one.
bool FakeFileCalls::failing(Call call, const std::string& entry, const std::vector<std::string>& paths,
                            int openFlags) {
    log.push_back(entry);
    if (killBeforeCall == calls()) std::raise(SIGKILL);
    // The equality holds at one call only, so crashed_ keeps the state for all the calls after it.
    if (crashBeforeCall == calls()) crashed_ = true;
    if (crashed_) {
        errno = EIO;
        return true;
    }
    // The hook does not run once crashed. It runs before the faults are searched, so a fault it
    // adds can already apply to this call.
    if (onCall) onCall(entry);
    // The first fault that applies ends the search, so faults added after it do not count this
    // call towards their nth.
    for (PlannedFault& planned : faults_) {
        const Fault& fault = planned.fault;
        if (fault.call != call) continue;
        bool named = false;
        for (const std::string& path : paths) named = named || names(fault.path, path);
        if (!named) continue;
        // Calls other than open pass no flags, and 0 is O_RDONLY on Linux, so a writeAccessOnly
        // fault skips them.
        if (fault.writeAccessOnly && (openFlags & O_ACCMODE) == O_RDONLY) continue;
        // Only calls that passed the tests above are counted. With nth = 2 the first match gives
        // seen = 1 and goes through, the second fails, and the third gives 3 and goes through
        // again.
        if (fault.nth != 0 && ++planned.seen != fault.nth) continue;
        errno = fault.error;
        return true;
    }
    return false;
}

// A descriptor that was not opened through this object, such as standard input, is named "?".
std::string FakeFileCalls::pathOf(int fd) const {
    auto found = openFiles_.find(fd);
    return found == openFiles_.end() ? "?" : found->second;
}

int FakeFileCalls::open(const char* path, int flags, mode_t mode) {
    if (failing(Call::open, std::string("open ") + path, {path}, flags)) return -1;
    // Files and directories share the limit: with descriptorRoom = 2 and two held, the third open
    // fails.
    if (descriptorRoom >= 0 && static_cast<int>(openFiles_.size()) >= descriptorRoom) return fail(EMFILE);
    // O_CREAT on a file that already exists makes no new name, so it is let through.
    if (directoryUnwritable && (flags & O_CREAT) != 0 && !std::filesystem::exists(path)) return fail(EACCES);
    auto redirected = redirects_.find(path);
    int fd = FileCalls::open(redirected == redirects_.end() ? path : redirected->second.c_str(), flags, mode);
    // Recorded under the path the program asked for, not the redirected one, so logs and faults
    // keep using the program's name.
    if (fd >= 0) openFiles_[fd] = path;
    return fd;
}

ssize_t FakeFileCalls::read(int fd, void* buffer, std::size_t size) {
    if (failing(Call::read, "read " + pathOf(fd), {pathOf(fd)})) return -1;
    return FileCalls::read(fd, buffer, size);
}

ssize_t FakeFileCalls::write(int fd, const void* buffer, std::size_t size) {
    if (failing(Call::write, "write " + pathOf(fd), {pathOf(fd)})) return -1;
    return FileCalls::write(fd, buffer, size);
}

int FakeFileCalls::fchmod(int fd, mode_t mode) {
    if (failing(Call::fchmod, "fchmod " + pathOf(fd), {pathOf(fd)})) return -1;
    return FileCalls::fchmod(fd, mode);
}

int FakeFileCalls::fsync(int fd) {
    std::string path = pathOf(fd);
    if (failing(Call::fsync, "fsync " + path, {path})) return -1;
    // Comes after the fault check, so planned fsync faults still strike when flushes are skipped.
    return flushesSkipped ? 0 : FileCalls::fsync(fd);
}

template <class Close>
int FakeFileCalls::closing(Call call, const std::string& path, Close close) {
    // A failing close still closes, as close(2) does.
    const bool fails = failing(call, (call == Call::close ? "close " : "closedir ") + path, {path});
    // Kept because the real close below may overwrite errno.
    int faultError = errno;
    int result = close();
    if (!fails) return result;
    errno = faultError;
    return -1;
}

int FakeFileCalls::close(int fd) {
    std::string path = pathOf(fd);
    // The path is looked up before the entry goes, since the log needs it. The entry goes whatever
    // the outcome, because the descriptor is closed even on a planned failure and its number may
    // be given out again.
    openFiles_.erase(fd);
    return closing(Call::close, path, [&] { return FileCalls::close(fd); });
}

int FakeFileCalls::rename(const char* from, const char* to) {
    // Both names are handed over, so a fault on either one applies.
    if (failing(Call::rename, std::string("rename ") + from + " " + to, {to, from})) return -1;
    return FileCalls::rename(from, to);
}

int FakeFileCalls::unlink(const char* path) {
    if (failing(Call::unlink, std::string("unlink ") + path, {path})) return -1;
    return FileCalls::unlink(path);
}

int FakeFileCalls::ftruncate(int fd, off_t length) {
    if (failing(Call::ftruncate, "ftruncate " + pathOf(fd), {pathOf(fd)})) return -1;
    return FileCalls::ftruncate(fd, length);
}

int FakeFileCalls::mkdir(const char* path, mode_t mode) {
    if (failing(Call::mkdir, std::string("mkdir ") + path, {path})) return -1;
    return FileCalls::mkdir(path, mode);
}

int FakeFileCalls::rmdir(const char* path) {
    if (failing(Call::rmdir, std::string("rmdir ") + path, {path})) return -1;
    return FileCalls::rmdir(path);
}

int FakeFileCalls::link(const char* from, const char* to) {
    if (failing(Call::link, std::string("link ") + from + " " + to, {to, from})) return -1;
    return FileCalls::link(from, to);
}

int FakeFileCalls::stat(const char* path, struct stat* info) {
    if (failing(Call::stat, std::string("stat ") + path, {path})) return -1;
    return FileCalls::stat(path, info);
}

int FakeFileCalls::lstat(const char* path, struct stat* info) {
    if (failing(Call::lstat, std::string("lstat ") + path, {path})) return -1;
    return FileCalls::lstat(path, info);
}

int FakeFileCalls::fstat(int fd, struct stat* info) {
    if (failing(Call::fstat, "fstat " + pathOf(fd), {pathOf(fd)})) return -1;
    return FileCalls::fstat(fd, info);
}

ssize_t FakeFileCalls::readlink(const char* path, char* buffer, std::size_t size) {
    if (failing(Call::readlink, std::string("readlink ") + path, {path})) return -1;
    return FileCalls::readlink(path, buffer, size);
}

int FakeFileCalls::access(const char* path, int mode) {
    if (failing(Call::access, std::string("access ") + path, {path})) return -1;
    // Refuses W_OK on every path, not only on directories, and does so even for root.
    if (directoryUnwritable && (mode & W_OK) != 0) return fail(EACCES);
    return FileCalls::access(path, mode);
}

int FakeFileCalls::flock(int fd, int operation) {
    // The operation is logged as its number: LOCK_EX | LOCK_NB gives "flock <path> 6" on Linux.
    if (failing(Call::flock, "flock " + pathOf(fd) + " " + std::to_string(operation), {pathOf(fd)})) return -1;
    return FileCalls::flock(fd, operation);
}

DIR* FakeFileCalls::opendir(const char* path) {
    if (failing(Call::opendir, std::string("opendir ") + path, {path})) return nullptr;
    // An open directory stream holds a descriptor, so it takes a place under the same limit as a
    // file.
    if (descriptorRoom >= 0 && static_cast<int>(openFiles_.size()) >= descriptorRoom) {
        errno = EMFILE;
        return nullptr;
    }
    DIR* directory = FileCalls::opendir(path);
    if (directory != nullptr) openFiles_[dirfd(directory)] = path;
    return directory;
}

struct dirent* FakeFileCalls::readdir(DIR* directory) {
    // A null result also means the end of the directory; only errno, set by failing(), tells the
    // two apart.
    if (failing(Call::readdir, "readdir " + pathOf(dirfd(directory)), {pathOf(dirfd(directory))})) return nullptr;
    return FileCalls::readdir(directory);
}

int FakeFileCalls::closedir(DIR* directory) {
    // The descriptor must be asked for now, because the stream cannot be used after closedir.
    std::string path = pathOf(dirfd(directory));
    openFiles_.erase(dirfd(directory));
    return closing(Call::closedir, path, [&] { return FileCalls::closedir(directory); });
}

}  // namespace zentilo::testing
