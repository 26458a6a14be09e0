/*
 * Takes a flock on an open directory stream for the life of the lock object, and lists or flushes
 * directories through FileCalls. One stream serves both the lock and names(), so take() comes
 * first. A first attempt that does not block leads to success, unlocked use, failure or a polled
 * wait. Steps pass their outcome on in errno, so it is saved around calls that may change it.
 */
#include "files/directory_lock.h"

#include <poll.h>
#include <sys/file.h>

#include <chrono>

#include <cerrno>
#include <cstring>
#include <set>

#include "files/interrupted_call.h"
#include "files/link_target.h"

namespace zentilo {
namespace {

// How often a held lock is tried again.
constexpr int kLockPollMs = 20;

// A file system that keeps no locks (some network ones) or a descriptor it
// will not lock: the set is used as it was before there was a lock.
bool noLocksHere(int error) {
    return error == ENOLCK || error == EINVAL || error == EBADF || error == EOPNOTSUPP || error == ENOSYS;
}

}  // namespace

DirectoryLock::~DirectoryLock() {
    // Closing the descriptor lets go of the lock.
    if (stream_ != nullptr) calls_.closedir(stream_);
}

bool DirectoryLock::waitForLock(int operation, bool saving) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::milliseconds(waitLimitMs_);
    bool had = false;
    for (auto event = FileCalls::LockWait::begins;; event = FileCalls::LockWait::goesOn) {
        // The handler hears of the wait before the time is checked, so even a limit of 0 reports
        // `begins`. With the default 10000 ms and 20 ms pauses there are at most about 500 tries.
        if (!calls_.lockWaits(event, saving) || Clock::now() >= limit) break;
        ::poll(nullptr, 0, kLockPollMs);
        int result = calls_.flock(dirfd(stream_), operation | LOCK_NB);
        // EWOULDBLOCK and EINTR mean try again; any other error ends the wait with gaveUp_ false,
        // so take() maps it like a failed first try.
        if (result == 0 || (errno != EWOULDBLOCK && errno != EINTR)) {
            had = result == 0;
            break;
        }
    }
    // `ends` runs a handler that may change errno, and take() still reads it when this returns
    // false.
    const int error = errno;
    calls_.lockWaits(FileCalls::LockWait::ends, saving);
    gaveUp_ = !had && (error == EWOULDBLOCK || error == EINTR);
    errno = error;
    return had;
}

IoErrorCode DirectoryLock::take(const std::string& directory, Kind kind, bool saving) {
    stream_ = retryInterrupted(calls_, [&] { return calls_.opendir(directory.c_str()); });
    if (stream_ == nullptr) {
        // A directory that may be searched and written but not read: the
        // set can still be saved and loaded, only not locked or looked over.
        if (errno == EACCES || errno == EPERM) return kIoOk;
        return ioErrorCode(errno, IoAction::open, directory);
    }
    int operation = kind == Kind::exclusive ? LOCK_EX : LOCK_SH;
    // LOCK_NB brings a held lock back as EWOULDBLOCK; a blocking flock would sleep where neither
    // the handler nor the time limit could end it.
    int result = retryInterrupted(calls_, [&] { return calls_.flock(dirfd(stream_), operation | LOCK_NB); });
    if (result != 0 && errno == EWOULDBLOCK) {
        // Another program holds it: the wait is shown, and has an end.
        if (waitForLock(operation, saving)) {
            locked_ = true;
            return kIoOk;
        }
        if (gaveUp_) return kAccessDenied;
    }
    // Also reached after a wait that ended in another error: result is still that of the first
    // try, and errno is the one waitForLock restored.
    if (result != 0) {
        if (noLocksHere(errno)) return kIoOk;
        return ioErrorCode(errno, IoAction::open, directory);
    }
    locked_ = true;
    return kIoOk;
}

IoErrorCode DirectoryLock::share() {
    if (!locked_) return kIoOk;
    int result = retryInterrupted(calls_, [&] { return calls_.flock(dirfd(stream_), LOCK_SH); });
    return result != 0 ? ioErrorCode(errno, IoAction::open) : kIoOk;
}

namespace {

bool readNames(FileCalls& calls, DIR* stream, std::vector<std::string>& found) {
    found.clear();
    rewinddir(stream);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call.
        errno = 0;
        struct dirent* entry = calls.readdir(stream);
        if (entry == nullptr) return errno == 0;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        found.emplace_back(entry->d_name);
    }
}

}  // namespace

bool DirectoryLock::names(std::vector<std::string>& found) {
    if (stream_ == nullptr) {
        errno = EBADF;
        return false;
    }
    return readNames(calls_, stream_, found);
}

bool listDirectory(FileCalls& calls, const std::string& directory, std::vector<std::string>& found) {
    DIR* stream = retryInterrupted(calls, [&] { return calls.opendir(directory.c_str()); });
    if (stream == nullptr) return false;
    bool read = readNames(calls, stream, found);
    int error = errno;
    calls.closedir(stream);
    errno = error;
    return read;
}

IoErrorCode flushDirectory(FileCalls& calls, const std::string& directory) {
    DIR* stream = retryInterrupted(calls, [&] { return calls.opendir(directory.c_str()); });
    if (stream == nullptr) return ioErrorCode(errno, IoAction::flush, directory);
    int result = retryInterrupted(calls, [&] { return calls.fsync(dirfd(stream)); });
    int error = errno;
    calls.closedir(stream);
    if (result != 0 && error == EINVAL) return kIoOk;
    return result != 0 ? ioErrorCode(error, IoAction::flush, directory) : kIoOk;
}

DirectoryFlushFault flushDirectoriesOf(FileCalls& calls, const std::vector<std::string>& paths) {
    std::set<std::string> done;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string directory = directoryOf(paths[i]);
        // With two paths in directory a and then one in b, a is flushed at index 0, index 1 is
        // skipped, and a failure on b reports index 2.
        if (!done.insert(directory).second) continue;
        if (IoErrorCode code = flushDirectory(calls, directory)) return {code, i};
    }
    return {};
}

}  // namespace zentilo
