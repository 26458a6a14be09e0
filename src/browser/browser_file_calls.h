#pragma once
// The file calls of one run in the page. The working directory holds a copy
// of the save set kept in the browser's storage, which another tab or an
// import may change at any time; so before the program reads a file there
// the page brings the copy up to date, and every file the run writes is
// noted, so that at the run's end only what the run itself saved goes back
// to the storage, never the rest of a copy that may be old.
#include <string>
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

    // The paths written so far (as the program named them), one a line.
    std::string writtenPaths() const;

private:
    // A run opens a handful of files: plain lists are enough, and keep the
    // page's program small.
    void noteWritten(const std::string& path);
    const std::string* pathOpenForWriting(int fd) const;

    // The descriptors open for writing and their paths.
    std::vector<std::pair<int, std::string>> openForWriting_;
    std::vector<std::string> written_;
};

}  // namespace zentilo
