/*
 * Ties the program's save and load to a directory given by name and turns their failures into
 * text. Each call makes its own FileCalls, so nothing is shared between a read and a later write.
 * An IoFailure passes through uncaught, and the caller hands it to describeFailure.
 */
#include "explore/save_set_directory.h"

#include "files/file_calls.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/rescue_sets.h"
#include "savefiles/save_set.h"

namespace zentilo {
namespace {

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

// Null for a number that is none of the three files; describeFailure then gives the reason alone,
// without a name and colon.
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
    FileCalls calls;
    PosixSaveStore(calls, directory).load(game);
}

std::string describeFailure(const IoFailure& failure) {
    const char* name = fileName(failure.where.file);
    return (name ? std::string(name) + ": " : std::string()) + failureText(failure.code);
}

}  // namespace zentilo
