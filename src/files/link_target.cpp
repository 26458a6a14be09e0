/*
 * Follows a chain of symbolic links by hand, one lstat and readlink per hop, and splits paths at
 * their last slash so that a relative link can be resolved.
 */
#include "files/link_target.h"

#include <sys/stat.h>

#include <algorithm>

#include "files/interrupted_call.h"

namespace zentilo {
namespace {

// As many links as the system itself follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;

}  // namespace

std::string directoryPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string directoryOf(const std::string& path) {
    std::string directory = directoryPart(path);
    return directory.empty() ? std::string(".") : directory;
}

std::string linkTarget(FileCalls& calls, const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        int looked = retryInterrupted(calls, [&] { return calls.lstat(current.c_str(), &info); });
        if (looked != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 64)) + 1, '\0');
        ssize_t got;
        auto read = [&] {
            return retryInterrupted(calls, [&] { return calls.readlink(current.c_str(), target.data(), target.size()); });
        };
        // A full buffer may hold a cut target, so it doubles, say from 65 bytes to 130.
        while ((got = read()) == static_cast<ssize_t>(target.size())) {
            target.resize(target.size() * 2);
        }
        if (got <= 0) return current;
        target.resize(static_cast<std::size_t>(got));
        // A relative target counts from the link's own directory: "saves/a" leading to "b" gives
        // "saves/b".
        current = target.front() == '/' ? target : directoryPart(current) + target;
    }
    // After 40 hops the path reached is given as it is, though it may still be a link.
    return current;
}

}  // namespace zentilo
