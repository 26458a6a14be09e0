#pragma once
// The file calls of one run in the page. The working directory holds a copy
// of the save set kept in the browser's storage, which another tab or an
// import may change at any time; so before the program reads a save file
// the page brings the copy up to date, and every save file the run writes is
// noted, so that at the run's end only what the run itself saved goes back
// to the storage, never the rest of a copy that may be old.
#include <utility>
#include <vector>

#include "files/file_calls.h"

namespace zentilo {

class BrowserFileCalls : public FileCalls {
public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    int ftruncate(int fd, off_t length) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;

    // The save files written so far, a bit for each by the page's number of
    // it.
    unsigned writtenSaveFiles() const { return written_; }

private:
    void noteWritten(int saveFile) { written_ |= 1u << saveFile; }
    // The save file open for writing as the descriptor, or -1.
    int saveFileOpenAs(int fd) const;

    // The descriptors open for writing on save files, and which file each.
    std::vector<std::pair<int, int>> openForWriting_;
    unsigned written_ = 0;
};

}  // namespace zentilo
