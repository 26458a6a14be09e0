#include "browser/browser_file_calls.h"

#include <fcntl.h>

#include <algorithm>

#include "browser/page_bridge.h"

namespace zentilo {

void BrowserFileCalls::noteWritten(const std::string& path) {
    if (std::find(written_.begin(), written_.end(), path) == written_.end()) written_.push_back(path);
}

const std::string* BrowserFileCalls::pathOpenForWriting(int fd) const {
    for (const auto& [open, path] : openForWriting_) {
        if (open == fd) return &path;
    }
    return nullptr;
}

int BrowserFileCalls::open(const char* path, int flags, mode_t mode) {
    const int access = flags & O_ACCMODE;
    // The page answers at once unless the path is a save file and its copy
    // may be older than the stored set.
    if (access != O_WRONLY) zentilo_page_before_read(path);
    const int fd = FileCalls::open(path, flags, mode);
    if (fd < 0 || access == O_RDONLY) return fd;
    openForWriting_.emplace_back(fd, path);
    // Opening to cut a file to nothing changes it as much as a write.
    if ((flags & O_TRUNC) != 0) noteWritten(path);
    return fd;
}

ssize_t BrowserFileCalls::write(int fd, const void* buffer, std::size_t size) {
    const ssize_t count = FileCalls::write(fd, buffer, size);
    const std::string* path = pathOpenForWriting(fd);
    if (count > 0 && path != nullptr) noteWritten(*path);
    return count;
}

int BrowserFileCalls::ftruncate(int fd, off_t length) {
    const int result = FileCalls::ftruncate(fd, length);
    const std::string* path = pathOpenForWriting(fd);
    if (result == 0 && path != nullptr) noteWritten(*path);
    return result;
}

int BrowserFileCalls::close(int fd) {
    std::erase_if(openForWriting_, [fd](const auto& open) { return open.first == fd; });
    return FileCalls::close(fd);
}

int BrowserFileCalls::rename(const char* from, const char* to) {
    const int result = FileCalls::rename(from, to);
    if (result == 0) noteWritten(to);
    return result;
}

std::string BrowserFileCalls::writtenPaths() const {
    std::string lines;
    for (const std::string& path : written_) lines += path + '\n';
    return lines;
}

}  // namespace zentilo
