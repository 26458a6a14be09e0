#pragma once
// Replaces a set of files so that a failure part-way leaves the old ones
// standing: each new content is written to a temporary beside its file and
// flushed to the disk, and only when all of them are complete are they
// renamed over the old files.
#include <cstdint>
#include <span>
#include <string>

namespace zentilo {

struct Replacement {
    std::string path;
    std::uint16_t fileId;  // the file's group in the error line
    std::string bytes;     // the whole new content
};

// Every step is followed by stopOnIoError: the first failure stops the
// program, and the temporaries made so far are removed as the stop unwinds.
// An existing file that may not be written stops the save with code 5
// before anything is made.
void replaceFiles(std::span<const Replacement> files);

// The temporary beside a file, named after it and this process.
std::string temporaryPath(const std::string& path);

}  // namespace zentilo
