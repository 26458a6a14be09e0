#pragma once
// The error codes of the file operations, as the "Runtime error" line and the
// exit status show them, and how the system's errno values map onto them.
#include <cstdint>
#include <string_view>

namespace zentilo {

using IoErrorCode = std::uint8_t;

constexpr IoErrorCode kIoOk = 0;
constexpr IoErrorCode kFileNotFound = 2;
constexpr IoErrorCode kPathNotFound = 3;
constexpr IoErrorCode kTooManyOpenFiles = 4;
constexpr IoErrorCode kAccessDenied = 5;
constexpr IoErrorCode kDiskReadError = 100;   // the file holds fewer bytes than the record
constexpr IoErrorCode kDiskWriteError = 101;  // fewer bytes written: the disk (or the size limit) is full
// Device errors are 150 plus the device's own error number.
constexpr IoErrorCode kWriteProtected = 150;  // a read-only file system
constexpr IoErrorCode kDriveNotReady = 152;   // no such device, no medium
constexpr IoErrorCode kWriteFault = 160;
constexpr IoErrorCode kReadFault = 161;
constexpr IoErrorCode kHardwareFailure = 162;  // any other fault

// What the failing call was doing: an I/O fault is a read fault or a write
// fault by the direction of the data.
enum class IoAction : std::uint8_t { open, read, write, flush, close, rename };

// The code for an errno left by a call; 0 gives 0. A missing file is code 2,
// and code 3 when a directory on the path is missing, so the path that was
// opened is needed to tell them apart.
IoErrorCode ioErrorCode(int osError, IoAction action, std::string_view path = {});

}  // namespace zentilo
