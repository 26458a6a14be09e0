#pragma once
// The POSIX file calls that the save files and the help viewer make, behind
// one interface. The program makes one set of the system's calls per run and
// hands it to every file operation; tests hand in their own to make a given
// call fail with a given errno, as the system would for a full disk, a
// read-only file or a permission that root ignores.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace zentilo {

// Each call behaves as its POSIX namesake: -1 and errno on failure. The
// class itself is the system's calls; it holds no state.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int ftruncate(int fd, off_t length);
    virtual int link(const char* from, const char* to);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
    // As access(2), but for the effective user and group, whose permissions
    // the other calls meet.
    virtual int access(const char* path, int mode);
};

}  // namespace zentilo
