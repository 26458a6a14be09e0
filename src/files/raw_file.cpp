#include "files/raw_file.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>


namespace zentilo {

RawFile::~RawFile() {
    if (fd_ >= 0) calls_->close(fd_);
}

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
    fd_ = calls_->open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    return fd_ < 0 ? ioErrorCode(errno, IoAction::open, path) : kIoOk;
}

ssize_t RawFile::readSome(void* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = calls_->read(fd_, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

IoErrorCode RawFile::readRecord(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = readSome(bytes + done, size - done);
        if (got < 0) return ioErrorCode(errno, IoAction::read, path_);
        if (got == 0) return kDiskReadError;
        done += static_cast<std::size_t>(got);
    }
    return kIoOk;
}

IoErrorCode RawFile::writeRecord(const void* buffer, std::size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = calls_->write(fd_, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return ioErrorCode(errno, IoAction::write, path_);
        if (put == 0) return kDiskWriteError;
        done += static_cast<std::size_t>(put);
    }
    return kIoOk;
}

IoErrorCode RawFile::setMode(mode_t mode) {
    return calls_->fchmod(fd_, mode) < 0 ? ioErrorCode(errno, IoAction::write, path_) : kIoOk;
}

IoErrorCode RawFile::flush() {
    return calls_->fsync(fd_) < 0 ? ioErrorCode(errno, IoAction::flush, path_) : kIoOk;
}

IoErrorCode RawFile::close() {
    // The descriptor is gone whatever close says, so it is never closed twice.
    int result = calls_->close(std::exchange(fd_, -1));
    return result < 0 ? ioErrorCode(errno, IoAction::close, path_) : kIoOk;
}

}  // namespace zentilo
