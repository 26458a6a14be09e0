/*
 * Wraps one descriptor so that a failed call comes back as an error code made with the path. A
 * successful open sets the descriptor the other operations use, so it comes first. Reads, writes
 * and flushes are made again after EINTR, while close is not, and the record transfers loop until
 * all their bytes have moved.
 */
#include "files/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "files/interrupted_call.h"

namespace zentilo {

RawFile::~RawFile() {
    // The result is dropped here: a caller that needs to know of a failed close calls close()
    // first, which leaves -1.
    if (fd_ >= 0) calls_->close(fd_);
}

// The source is left with -1, so just one of the two objects closes the descriptor.
RawFile::RawFile(RawFile&& other) noexcept
    : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) calls_->close(fd_);
        calls_ = other.calls_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

IoErrorCode RawFile::open(const std::string& path, int flags, mode_t mode) {
    path_ = path;
    int fd = retryInterrupted(*calls_, [&] {
        return calls_->open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    });
    if (fd < 0) {
        // Kept at once, as the stat below may change errno.
        int error = errno;
        // A FIFO with no reader, a socket or a missing device refuse the
        // open itself; they are no file to save in either.
        struct stat info;
        if (error == ENXIO && calls_->stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return kAccessDenied;
        return ioErrorCode(error, IoAction::open, path);
    }
    struct stat info;
    // Asked of the open descriptor, not the path, so the answer is about the very file opened.
    if (calls_->fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        calls_->close(fd);
        return kAccessDenied;
    }
    fd_ = fd;
    return kIoOk;
}

ssize_t RawFile::readSome(void* buffer, std::size_t size) {
    // Asked before each read, as retryInterrupted asks only after an EINTR.
    calls_->pollCancel();
    return retryInterrupted(*calls_, [&] { return calls_->read(fd_, buffer, size); });
}

IoErrorCode RawFile::readRecord(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = readSome(bytes + done, size - done);
        if (got < 0) return ioErrorCode(errno, IoAction::read, path_);
        if (got == 0) return kDiskReadError;
        // A short read is no error: 60 of 100 bytes leave 40 to ask for at offset 60.
        done += static_cast<std::size_t>(got);
    }
    return kIoOk;
}

IoErrorCode RawFile::writeRecord(const void* buffer, std::size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = retryInterrupted(*calls_, [&] { return calls_->write(fd_, bytes + done, size - done); });
        if (put < 0) return ioErrorCode(errno, IoAction::write, path_);
        // Without this stop, a write that moves nothing would be repeated forever.
        if (put == 0) return kDiskWriteError;
        done += static_cast<std::size_t>(put);
    }
    return kIoOk;
}

IoErrorCode RawFile::setMode(mode_t mode) {
    int result = retryInterrupted(*calls_, [&] { return calls_->fchmod(fd_, mode); });
    // A failure is coded as a write's, as in cut.
    return result < 0 ? ioErrorCode(errno, IoAction::write, path_) : kIoOk;
}

IoErrorCode RawFile::cut(std::size_t length) {
    int result = retryInterrupted(*calls_, [&] { return calls_->ftruncate(fd_, static_cast<off_t>(length)); });
    return result < 0 ? ioErrorCode(errno, IoAction::write, path_) : kIoOk;
}

IoErrorCode RawFile::flush() {
    int result = retryInterrupted(*calls_, [&] { return calls_->fsync(fd_); });
    return result < 0 ? ioErrorCode(errno, IoAction::flush, path_) : kIoOk;
}

IoErrorCode RawFile::close() {
    // The descriptor is gone whatever close says, so it is never closed
    // twice; nor again after EINTR, when the system has closed it already.
    int result = calls_->close(std::exchange(fd_, -1));
    if (result < 0 && errno == EINTR) return kIoOk;
    return result < 0 ? ioErrorCode(errno, IoAction::close, path_) : kIoOk;
}

}  // namespace zentilo
