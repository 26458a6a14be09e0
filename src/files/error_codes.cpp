/*
 * Turns an errno into one of the program's error codes by a switch on its value. Two values need
 * more than the number: ENOENT is settled by a stat of the path's directory, and EIO by what the
 * failing call was doing.
 */
#include "files/error_codes.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace zentilo {
namespace {

// True when the path names a directory part that does not exist, so that a
// missing file is really a missing path.
bool directoryMissing(std::string_view path) {
    auto slash = path.rfind('/');
    // A bare "x.dat" or "/x.dat" has no directory part to be missing, while "a/b/x.dat" has "a/b"
    // looked at. An empty path gives false too, so ENOENT without a path is kFileNotFound.
    if (slash == std::string_view::npos || slash == 0) return false;
    std::string directory(path.substr(0, slash));
    struct stat info;
    return ::stat(directory.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

IoErrorCode ioFault(IoAction action) {
    switch (action) {
        case IoAction::read: return kReadFault;
        case IoAction::write:
        case IoAction::flush:
        case IoAction::close: return kWriteFault;
        // open and rename carry no file data, so EIO there is neither a read nor a write fault.
        default: return kHardwareFailure;
    }
}

}  // namespace

IoErrorCode ioErrorCode(int osError, IoAction action, std::string_view path) {
    switch (osError) {
        case 0: return kIoOk;
        case ENOENT: return directoryMissing(path) ? kPathNotFound : kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY: return kAccessDenied;
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return kDiskWriteError;
        case EROFS: return kWriteProtected;
        case ENXIO:
        case ENODEV:
#ifdef ENOMEDIUM  // Linux only
        case ENOMEDIUM:
#endif
            return kDriveNotReady;
        case EIO: return ioFault(action);
        default: return kHardwareFailure;
    }
}

}  // namespace zentilo
