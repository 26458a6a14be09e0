#pragma once
// Where the bytes of a file that may be a symbolic link really go.
#include <string>

#include "files/file_calls.h"

namespace zentilo {

// The file a symbolic link leads to, followed to the end of its chain; the
// path itself when it is no link. A link may name a file that does not exist
// yet: a save creates it.
std::string linkTarget(FileCalls& calls, const std::string& path);

// The directory part of a path with its slash, "" for a bare name.
std::string directoryPart(const std::string& path);
// The directory a path's file is in: "." for a bare name.
std::string directoryOf(const std::string& path);

}  // namespace zentilo
