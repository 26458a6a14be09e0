#pragma once
// The POSIX file calls that the save files and the help viewer make, behind
// one interface. The program makes one set of the system's calls per run and
// hands it to every file operation; tests hand in their own to make a given
// call fail with a given errno, as the system would for a full disk, a
// read-only file or a permission that root ignores.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace zentilo {

// Each call behaves as its POSIX namesake: -1 (or null) and errno on
// failure. Beside the calls the set holds one thing of the program's: how a
// file operation asks whether the program is ending.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int ftruncate(int fd, off_t length);
    virtual int link(const char* from, const char* to);
    virtual int mkdir(const char* path, mode_t mode);
    virtual int rmdir(const char* path);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual int fstat(int fd, struct stat* info);
    virtual ssize_t readlink(const char* path, char* buffer, std::size_t size);
    // As access(2), but for the effective user and group, whose permissions
    // the other calls meet.
    virtual int access(const char* path, int mode);
    virtual int flock(int fd, int operation);
    virtual DIR* opendir(const char* path);
    // Null at the end with errno unchanged, null with errno set on failure.
    virtual struct dirent* readdir(DIR* directory);
    virtual int closedir(DIR* directory);

    // The program's check whether it is ending (Ctrl-C, an end signal): it
    // throws to end the program, and returns when the program goes on. A
    // file operation makes it where it would otherwise go on regardless:
    // before it retries a call a signal interrupted, and every few
    // milliseconds of a long read. Without one set, nothing ends a file
    // operation.
    void setCancelCheck(std::function<void()> check) { cancelCheck_ = std::move(check); }
    // Runs the check, unless it is held.
    void checkCancel();
    // Runs the check when the last one was long enough ago: for a loop that
    // may run for seconds.
    void pollCancel();

    // Holds the check off while it lives: for the steps that must run to
    // their end once begun, as the renames that put a set in place.
    class CancelHold {
    public:
        explicit CancelHold(FileCalls& calls) : calls_(calls) { ++calls_.cancelHolds_; }
        ~CancelHold() { --calls_.cancelHolds_; }
        CancelHold(const CancelHold&) = delete;
        CancelHold& operator=(const CancelHold&) = delete;

    private:
        FileCalls& calls_;
    };

    // A file operation that finds another program holding the lock it needs
    // says so as it waits: `begins` at once, `goesOn` every few
    // milliseconds, `ends` when the wait is over (the lock had or given
    // up). `saving` tells a save's wait from a load's. The handler returns
    // false to give up (the player pressed Esc); the program's check
    // whether it is ending runs first, every time.
    enum class LockWait { begins, goesOn, ends };
    void setLockWaitHandler(std::function<bool(LockWait, bool saving)> handler) {
        lockWaitHandler_ = std::move(handler);
    }
    bool lockWaits(LockWait event, bool saving) {
        if (event != LockWait::ends) checkCancel();
        return !lockWaitHandler_ || lockWaitHandler_(event, saving);
    }

    // What a file operation found and left alone for the player to see (a
    // stray temporary, a record that does not match): the program shows
    // these once its screen is given back.
    void note(std::string text) { notes_.push_back(std::move(text)); }
    std::vector<std::string> takeNotes() { return std::exchange(notes_, {}); }

private:
    std::vector<std::string> notes_;
    std::function<bool(LockWait, bool)> lockWaitHandler_;
    std::function<void()> cancelCheck_;
    int cancelHolds_ = 0;
    std::chrono::steady_clock::time_point lastPoll_{};
};

}  // namespace zentilo
