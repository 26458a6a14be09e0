#include "explore/save_set_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_calls.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/rescue_sets.h"
#include "savefiles/save_set.h"

namespace zentilo {
namespace {

// The load names its files without a directory, so it works in the one it
// is given by standing in it; the way back is held open, not looked up again.
class InDirectory {
public:
    explicit InDirectory(const std::string& directory) {
        back_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (back_ < 0 || ::chdir(directory.c_str()) != 0) {
            const int error = errno;
            if (back_ >= 0) ::close(back_);
            back_ = -1;
            stopOnIoError(ioErrorCode(error, IoAction::open, directory), {iofile::saveDirectory, iostep::saveLock});
        }
    }
    ~InDirectory() {
        if (back_ < 0) return;
        // Nothing can be done about a failure here but to go on.
        [[maybe_unused]] int ignored = ::fchdir(back_);
        ::close(back_);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    int back_ = -1;
};

std::string failureText(int code) {
    switch (code) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kTooManyOpenFiles:
            return "too many open files";
        case kAccessDenied:
            return "access denied";
        case kDiskReadError:
            return "shorter than its record";
        case kDiskWriteError:
            return "disk full";
        case kWriteProtected:
            return "read-only file system";
        default:
            return "error " + std::to_string(code);
    }
}

const char* fileName(std::uint16_t file) {
    switch (file) {
        case iofile::settings:
            return kSettingsFileName;
        case iofile::field:
            return kFieldFileName;
        case iofile::counter:
            return kCounterFileName;
        default:
            return nullptr;
    }
}

}  // namespace

std::string writeSaveSetIn(const std::string& directory, const Game& game, const std::string& why) {
    FileCalls calls;
    return saveGameKeepingOld(game, directory, why, calls);
}

void readSaveSetFrom(const std::string& directory, Game& game) {
    InDirectory inside(directory);
    FileCalls calls;
    PosixSaveStore(calls).load(game);
}

std::string describeFailure(const IoFailure& failure) {
    const char* name = fileName(failure.where.file);
    return (name ? std::string(name) + ": " : std::string()) + failureText(failure.code);
}

}  // namespace zentilo
