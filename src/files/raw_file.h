#pragma once
// One open regular file moved a record at a time, every operation giving the
// error code of its outcome. The descriptor is closed when the object goes,
// so a stop that unwinds past an open file still closes it.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "files/error_codes.h"
#include "files/file_calls.h"

namespace zentilo {

class RawFile {
public:
    // Every operation goes through these calls.
    explicit RawFile(FileCalls& calls) : calls_(&calls) {}
    ~RawFile();
    RawFile(RawFile&& other) noexcept;
    RawFile& operator=(RawFile&& other) noexcept;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // flags as for open(2); O_NONBLOCK, O_CLOEXEC and O_NOCTTY are added, so
    // that a FIFO or a device is never waited on. Only a regular file is
    // kept open: anything else (a FIFO, a device, a socket, a directory)
    // gives kAccessDenied and is closed again at once.
    IoErrorCode open(const std::string& path, int flags, mode_t mode = 0666);
    // Exactly size bytes, or kDiskReadError when the file ends before them.
    IoErrorCode readRecord(void* buffer, std::size_t size);
    // As many bytes as are there, up to size: 0 at the end. -1 with errno set
    // on failure. A long run of reads still lets the program end on Ctrl-C
    // or an end signal (FileCalls::pollCancel).
    ssize_t readSome(void* buffer, std::size_t size);
    // All size bytes, or kDiskWriteError when fewer could be written.
    IoErrorCode writeRecord(const void* buffer, std::size_t size);
    IoErrorCode setMode(mode_t mode);
    // Cuts the file to the length (what lies past it goes).
    IoErrorCode cut(std::size_t length);
    // Down to the disk.
    IoErrorCode flush();
    IoErrorCode close();

private:
    FileCalls* calls_;
    int fd_ = -1;
    std::string path_;
};

}  // namespace zentilo
