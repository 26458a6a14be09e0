#include "browser/browser_file_calls.h"

#include <fcntl.h>

#include "browser/page_bridge.h"

namespace zentilo {

int BrowserFileCalls::open(const char* path, int flags, mode_t mode) {
    const int access = flags & O_ACCMODE;
    // The page answers at once unless the path is a save file and its copy
    // may be older than the stored set.
    if (access != O_WRONLY) zentilo_page_before_read(path);
    const int fd = FileCalls::open(path, flags, mode);
    if (fd >= 0 && access != O_RDONLY) openForWriting_[fd] = path;
    // Opening to cut a file to nothing changes it as much as a write.
    if (fd >= 0 && (flags & O_TRUNC) != 0 && access != O_RDONLY) written_.insert(path);
    return fd;
}

ssize_t BrowserFileCalls::write(int fd, const void* buffer, std::size_t size) {
    const ssize_t count = FileCalls::write(fd, buffer, size);
    auto file = openForWriting_.find(fd);
    if (count > 0 && file != openForWriting_.end()) written_.insert(file->second);
    return count;
}

int BrowserFileCalls::ftruncate(int fd, off_t length) {
    const int result = FileCalls::ftruncate(fd, length);
    auto file = openForWriting_.find(fd);
    if (result == 0 && file != openForWriting_.end()) written_.insert(file->second);
    return result;
}

int BrowserFileCalls::close(int fd) {
    openForWriting_.erase(fd);
    return FileCalls::close(fd);
}

int BrowserFileCalls::rename(const char* from, const char* to) {
    const int result = FileCalls::rename(from, to);
    if (result == 0) written_.insert(to);
    return result;
}

std::string BrowserFileCalls::writtenPaths() const {
    std::string lines;
    for (const std::string& path : written_) lines += path + '\n';
    return lines;
}

}  // namespace zentilo
