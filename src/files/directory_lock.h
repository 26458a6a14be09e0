#pragma once
// The lock on the directory that holds a set of files, so that one program
// at a time replaces the set and none reads it while another does. The lock
// is on the directory itself (flock on an open descriptor of it), so no lock
// file is added beside the set; it is held until the object goes, and a
// program that ends in any way lets go of it.
#include <string>
#include <vector>

#include "files/error_codes.h"
#include "files/file_calls.h"

namespace zentilo {

class DirectoryLock {
public:
    enum class Kind { exclusive, shared };

    // How long a wait for another program's lock lasts before it gives up.
    static constexpr int kWaitLimitMs = 10000;

    explicit DirectoryLock(FileCalls& calls, int waitLimitMs = kWaitLimitMs)
        : calls_(calls), waitLimitMs_(waitLimitMs) {}
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Opens the directory and takes the lock. Held by another program, it is
    // waited for, with FileCalls::lockWaits told at once and as the wait
    // goes on (`saving` says for what), for at most the wait limit: then, or
    // when the player gives up, the code is kAccessDenied and gaveUp() is
    // true. Ctrl-C or an end signal still end the wait
    // (FileCalls::checkCancel). A directory the player
    // may not read, or a file system without locks, is used unlocked, as it
    // was before there was a lock: the code is 0 then too, and listed() and
    // locked() tell what could be had. Any other failure gives its code.
    IoErrorCode take(const std::string& directory, Kind kind, bool saving = false);
    bool gaveUp() const { return gaveUp_; }
    // From exclusive to shared, for the reading that follows a repair.
    IoErrorCode share();

    bool listed() const { return stream_ != nullptr; }
    bool locked() const { return locked_; }
    // The names in the directory, "." and ".." left out; false (errno set)
    // when it could not be read.
    bool names(std::vector<std::string>& found);
private:
    // The lock once another program lets go of it, polled; false when the
    // wait gave up.
    bool waitForLock(int operation, bool saving);

    FileCalls& calls_;
    int waitLimitMs_;
    DIR* stream_ = nullptr;
    bool locked_ = false;
    bool gaveUp_ = false;
};

// The names in a directory, "." and ".." left out; false (errno set) when it
// could not be read.
bool listDirectory(FileCalls& calls, const std::string& directory, std::vector<std::string>& found);

// The directory down to the disk: the names made, renamed and removed in it.
// A file system that cannot sync a directory (EINVAL) has done what it can.
IoErrorCode flushDirectory(FileCalls& calls, const std::string& directory);

// The directory of each path down to the disk, every directory once, in the
// paths' order; the first failure stops it, with the index of the path whose
// directory it was.
struct DirectoryFlushFault {
    IoErrorCode code = kIoOk;
    std::size_t path = 0;
};
DirectoryFlushFault flushDirectoriesOf(FileCalls& calls, const std::vector<std::string>& paths);

}  // namespace zentilo
