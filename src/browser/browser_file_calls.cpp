/*
 * Ties what happens on a bare descriptor back to the save file behind it. An open for writing adds
 * a pair to a small table, writes and cuts look the descriptor up there, and closing drops the
 * pair; a rename goes by its target's name instead. A save file is noted only once the underlying
 * call has succeeded, so a failed call leaves the record as it was.
 */
#include "browser/browser_file_calls.h"

#include <fcntl.h>

#include "browser/page_bridge.h"

namespace zentilo {

int BrowserFileCalls::saveFileOpenAs(int fd) const {
    for (const auto& [open, saveFile] : openForWriting_) {
        if (open == fd) return saveFile;
    }
    return -1;
}

int BrowserFileCalls::open(const char* path, int flags, mode_t mode) {
    const int saveFile = zentilo_page_save_file(path);
    const int access = flags & O_ACCMODE;
    // Before the open, so that the descriptor is taken on the refreshed copy. A write-only open
    // reads nothing and skips the wait; O_RDWR does not.
    if (saveFile >= 0 && access != O_WRONLY) zentilo_page_before_read();
    const int fd = FileCalls::open(path, flags, mode);
    if (fd < 0 || saveFile < 0 || access == O_RDONLY) return fd;
    openForWriting_.emplace_back(fd, saveFile);
    // Opening to cut a file to nothing changes it as much as a write.
    if ((flags & O_TRUNC) != 0) noteWritten(saveFile);
    return fd;
}

ssize_t BrowserFileCalls::write(int fd, const void* buffer, std::size_t size) {
    const ssize_t count = FileCalls::write(fd, buffer, size);
    const int saveFile = saveFileOpenAs(fd);
    if (count > 0 && saveFile >= 0) noteWritten(saveFile);
    return count;
}

int BrowserFileCalls::ftruncate(int fd, off_t length) {
    const int result = FileCalls::ftruncate(fd, length);
    const int saveFile = saveFileOpenAs(fd);
    if (result == 0 && saveFile >= 0) noteWritten(saveFile);
    return result;
}

int BrowserFileCalls::close(int fd) {
    // Descriptor numbers are reused: a pair left behind would count writes to some later,
    // unrelated file as a save.
    std::erase_if(openForWriting_, [fd](const auto& open) { return open.first == fd; });
    return FileCalls::close(fd);
}

int BrowserFileCalls::rename(const char* from, const char* to) {
    const int result = FileCalls::rename(from, to);
    const int saveFile = zentilo_page_save_file(to);
    if (result == 0 && saveFile >= 0) noteWritten(saveFile);
    return result;
}

}  // namespace zentilo
