/*
 * Passes file calls on to the real ones in FileCalls unless a planted fault applies; then the
 * caller gets -1 with errno set and, except for close, the real call is not made. The overrides go
 * through failing first, which logs the entry, runs the hook and looks for a fault. Open remembers
 * the path under its descriptor, so that later calls, which get only the number, can be logged and
 * matched by name until close forgets it.
 */
#include "savefiles/fake_file_calls.h"

#include <fcntl.h>

#include <cerrno>

namespace zentilo::testing {

bool FakeFileCalls::failing(Call call, const std::string& path, const std::string& entry, int openFlags) {
    log.push_back(entry);
    if (onCall) onCall(entry);
    for (const Fault& fault : faults_) {
        if (fault.call != call || fault.path != path) continue;
        if (fault.writeAccessOnly && (openFlags & O_ACCMODE) == O_RDONLY) continue;
        // Set after the hook has run, so nothing the hook does can change the errno the caller
        // sees.
        errno = fault.error;
        return true;
    }
    return false;
}

std::string FakeFileCalls::pathOf(int fd) const {
    auto found = openFiles_.find(fd);
    return found == openFiles_.end() ? "?" : found->second;
}

int FakeFileCalls::open(const char* path, int flags, mode_t mode) {
    if (failing(Call::open, path, std::string("open ") + path, flags)) return -1;
    auto redirected = redirects_.find(path);
    int fd = FileCalls::open(redirected == redirects_.end() ? path : redirected->second.c_str(), flags, mode);
    // Kept under the name asked for, even when redirected, so faults and log entries use the
    // program's own name for the file.
    if (fd >= 0) openFiles_[fd] = path;
    return fd;
}

ssize_t FakeFileCalls::read(int fd, void* buffer, std::size_t size) {
    if (failing(Call::read, pathOf(fd), "read " + pathOf(fd))) return -1;
    return FileCalls::read(fd, buffer, size);
}

ssize_t FakeFileCalls::write(int fd, const void* buffer, std::size_t size) {
    if (failing(Call::write, pathOf(fd), "write " + pathOf(fd))) return -1;
    return FileCalls::write(fd, buffer, size);
}

int FakeFileCalls::fchmod(int fd, mode_t mode) {
    if (failing(Call::fchmod, pathOf(fd), "fchmod " + pathOf(fd))) return -1;
    return FileCalls::fchmod(fd, mode);
}

int FakeFileCalls::fsync(int fd) {
    if (failing(Call::fsync, pathOf(fd), "fsync " + pathOf(fd))) return -1;
    return FileCalls::fsync(fd);
}

int FakeFileCalls::close(int fd) {
    std::string path = pathOf(fd);
    openFiles_.erase(fd);
    // A failing close still closes, as close(2) does.
    bool fails = failing(Call::close, path, "close " + path);
    // The real close below may change errno, so the fault's value is put back after it.
    int faultError = errno;
    int result = FileCalls::close(fd);
    if (!fails) return result;
    errno = faultError;
    return -1;
}

int FakeFileCalls::rename(const char* from, const char* to) {
    if (failing(Call::rename, to, std::string("rename ") + from + " " + to)) return -1;
    return FileCalls::rename(from, to);
}

int FakeFileCalls::unlink(const char* path) {
    if (failing(Call::unlink, path, std::string("unlink ") + path)) return -1;
    return FileCalls::unlink(path);
}

}  // namespace zentilo::testing
