#include "files/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zentilo {
namespace {

FileCalls gSystemCalls;
FileCalls* gCalls = &gSystemCalls;

}  // namespace

int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int FileCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }

FileCalls& fileCalls() { return *gCalls; }
void setFileCalls(FileCalls* calls) { gCalls = calls ? calls : &gSystemCalls; }

}  // namespace zentilo
