// How the system's errno values map onto the file operations' error codes.
#include "files/error_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zentilo {
namespace {

// The only code that depends on more than the errno: a missing file is code
// 2, and code 3 when it is a directory on its path that is missing.
TEST(IoErrorCodes, AMissingDirectoryOnThePathIsPathNotFound) {
    EXPECT_EQ(ioErrorCode(ENOENT, IoAction::open, "zensave.cnf"), kFileNotFound);
    EXPECT_EQ(ioErrorCode(ENOENT, IoAction::open, "/tmp/zentilo-no-such-file"), kFileNotFound);
    EXPECT_EQ(ioErrorCode(ENOENT, IoAction::open, "/zentilo-no-such-dir/zentilo.txt"), kPathNotFound);
    EXPECT_EQ(ioErrorCode(ENOTDIR, IoAction::open, "/etc/passwd/zentilo.txt"), kPathNotFound);
    EXPECT_EQ(ioErrorCode(0, IoAction::read), kIoOk);
}

}  // namespace
}  // namespace zentilo
