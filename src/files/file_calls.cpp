/*
 * Passes each file call straight to the system, leaving errno as the call set it, and decides when
 * the program's cancel check runs. checkCancel() runs it at once, while pollCancel() is for long
 * loops and lets it through only after the interval has passed. Both do nothing while a CancelHold
 * lives or when no check is set, and they share the time of the last check.
 */
#include "files/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zentilo {
namespace {

// Ctrl-C or an end signal is acted on within this of its coming, however
// long a read runs.
constexpr auto kCancelPollInterval = std::chrono::milliseconds(10);

}  // namespace

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int FileCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }
int FileCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileCalls::link(const char* from, const char* to) { return ::link(from, to); }
int FileCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int FileCalls::rmdir(const char* path) { return ::rmdir(path); }
int FileCalls::stat(const char* path, struct stat* info) { return ::stat(path, info); }
int FileCalls::lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
int FileCalls::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
// The buffer gets no terminating null, so callers must go by the returned length.
ssize_t FileCalls::readlink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}
int FileCalls::access(const char* path, int mode) { return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS); }
int FileCalls::flock(int fd, int operation) { return ::flock(fd, operation); }
DIR* FileCalls::opendir(const char* path) { return ::opendir(path); }
struct dirent* FileCalls::readdir(DIR* directory) { return ::readdir(directory); }
int FileCalls::closedir(DIR* directory) { return ::closedir(directory); }

void FileCalls::checkCancel() {
    if (cancelHolds_ > 0 || !cancelCheck_) return;
    // Stamped before the check, which may throw, and also by direct calls, so pollCancel() counts
    // its interval from whichever came last.
    lastPoll_ = std::chrono::steady_clock::now();
    cancelCheck_();
}

void FileCalls::pollCancel() {
    if (cancelHolds_ > 0 || !cancelCheck_) return;
    // After a check at 0 ms, polls at 4 and 9 ms return here and one at 10 ms runs the check.
    if (std::chrono::steady_clock::now() - lastPoll_ < kCancelPollInterval) return;
    checkCancel();
}

}  // namespace zentilo
