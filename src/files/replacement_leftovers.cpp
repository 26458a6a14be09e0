#include "files/replacement_leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "files/interrupted_call.h"
#include "files/link_target.h"

namespace zentilo {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kKeptSuffix = ".old";
// More than any file's way back takes (mark, restore, relink, unmark): a
// state the rules do not know stops the finish instead of looping.
constexpr int kMaxBackSteps = 8;

std::string fileName(const std::string& path) { return path.substr(directoryPart(path).size()); }

// The code of a call that failed; a name already gone is no failure.
template <class Call>
IoErrorCode callCode(FileCalls& calls, IoAction action, const std::string& path, Call&& call) {
    if (retryInterrupted(calls, call) == 0) return kIoOk;
    return ioErrorCode(errno, action, path);
}

bool processRuns(pid_t pid) {
    if (pid == ::getpid()) return false;  // an earlier process with this number: it has ended
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process number in a leftover's name "<file>.<pid>.tmp" or ".old"; 0
// when the name is not one of that file's.
pid_t leftoverPid(const std::string& name, const std::string& file) {
    if (name.size() <= file.size() + 5 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.') return 0;
    std::string_view rest(name);
    rest.remove_prefix(file.size() + 1);
    if (!rest.ends_with(kTemporarySuffix) && !rest.ends_with(kKeptSuffix)) return 0;
    rest.remove_suffix(4);
    pid_t pid = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end != rest.data() + rest.size() || pid <= 0) return 0;
    return pid;
}

}  // namespace

std::string temporaryPath(const std::string& path, pid_t pid) {
    return path + "." + std::to_string(pid) + kTemporarySuffix;
}
std::string temporaryPath(const std::string& path) { return temporaryPath(path, ::getpid()); }
std::string keptPath(const std::string& path, pid_t pid) { return path + "." + std::to_string(pid) + kKeptSuffix; }
std::string keptPath(const std::string& path) { return keptPath(path, ::getpid()); }

ReplacementLeftovers::ReplacementLeftovers(FileCalls& calls, std::vector<std::string> paths, pid_t pid)
    : calls_(calls) {
    for (std::string& path : paths) {
        names_.push_back({path, temporaryPath(path, pid), keptPath(path, pid)});
    }
}

ReplacementLeftovers::Node ReplacementLeftovers::look(const std::string& path) {
    struct stat info;
    if (retryInterrupted(calls_, [&] { return calls_.lstat(path.c_str(), &info); }) != 0) return {};
    return {true, S_ISREG(info.st_mode), info.st_dev, info.st_ino};
}

bool ReplacementLeftovers::any() {
    return std::any_of(names_.begin(), names_.end(), [&](const Names& n) {
        return look(n.temporary).exists || look(n.kept).exists;
    });
}

bool ReplacementLeftovers::renamed(std::size_t i) {
    Node file = look(names_[i].file);
    Node kept = look(names_[i].kept);
    return kept.exists ? file.exists && !(file == kept) : file.exists;
}

bool ReplacementLeftovers::goesForward() {
    if (names_.empty() || look(names_[0].temporary).exists || !any()) return false;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        Node temporary = look(names_[i].temporary);
        if (temporary.exists ? !temporary.regular : !renamed(i)) return false;
    }
    return true;
}

LeftoverFault ReplacementLeftovers::finish() {
    // A put-back that was stopped left the first temporary as its mark.
    if (!goesForward()) return goBack(!names_.empty() && look(names_[0].temporary).exists);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        Node file = look(names_[i].file);
        // A rename never replaces what is not a regular file.
        if (file.exists && !file.regular) return {kAccessDenied, i};
    }
    LeftoverFault fault = finishForward();
    if (fault.code != kIoOk) putBack();
    return fault;
}

LeftoverFault ReplacementLeftovers::flushDirectories() {
    std::vector<std::string> files;
    for (const Names& names : names_) files.push_back(names.file);
    DirectoryFlushFault fault = flushDirectoriesOf(calls_, files);
    return {fault.code, fault.path};
}

IoErrorCode ReplacementLeftovers::removeKept(std::size_t i) {
    const std::string& kept = names_[i].kept;
    IoErrorCode code = callCode(calls_, IoAction::close, kept, [&] { return calls_.unlink(kept.c_str()); });
    return code == kFileNotFound ? kIoOk : code;
}

LeftoverFault ReplacementLeftovers::finishForward() {
    FileCalls::CancelHold hold(calls_);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const Names& n = names_[i];
        if (!look(n.temporary).exists) continue;
        IoErrorCode code = callCode(calls_, IoAction::rename, n.file,
                                    [&] { return calls_.rename(n.temporary.c_str(), n.file.c_str()); });
        if (code != kIoOk) return {code, i};
    }
    if (LeftoverFault fault = flushDirectories(); fault.code != kIoOk) return fault;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (IoErrorCode code = removeKept(i)) return {code, i};
    }
    return flushDirectories();
}

LeftoverFault ReplacementLeftovers::putBack() {
    FileCalls::CancelHold hold(calls_);
    const Names& first = names_[0];
    if (!look(first.temporary).exists && renamed(0)) {
        IoErrorCode code = callCode(calls_, IoAction::rename, first.temporary,
                                    [&] { return calls_.link(first.file.c_str(), first.temporary.c_str()); });
        if (code != kIoOk) return {code, 0};
    }
    return goBack(true);
}

// renamesMade: renames may have been made, so that a file may be a new one
// to take out again. Then a file with neither a link nor a temporary is new
// (it was renamed in where there was no file) and goes, and one that is no
// longer the file its link names gets that file back. That holds where the
// put-back has made the first temporary again as its mark, until that mark
// goes, which is last; before any rename only the process's own names go.
IoErrorCode ReplacementLeftovers::backStep(std::size_t i, bool renamesMade, bool& settled) {
    const Names& n = names_[i];
    Node file = look(n.file);
    Node kept = look(n.kept);
    Node temporary = look(n.temporary);
    auto unlink = [&](const std::string& path) {
        return callCode(calls_, IoAction::close, path, [&] { return calls_.unlink(path.c_str()); });
    };
    auto link = [&](const std::string& from, const std::string& to) {
        return callCode(calls_, IoAction::rename, to, [&] { return calls_.link(from.c_str(), to.c_str()); });
    };
    settled = false;
    // Nothing but a regular file was ever made under these names.
    if (temporary.exists && !temporary.regular) return unlink(n.temporary);
    if (kept.exists && !kept.regular) return unlink(n.kept);
    // What is no regular file at the file's own name is none of the save's:
    // it is never renamed over, and only the save's own names go.
    if (file.exists && !file.regular) {
        if (temporary.exists) return unlink(n.temporary);
        settled = true;
        return kIoOk;
    }
    if (temporary.exists) {
        if (renamesMade && file == temporary) {
            // The new file, marked: the old one back over it, or none.
            if (kept.exists) {
                return callCode(calls_, IoAction::rename, n.file,
                                [&] { return calls_.rename(n.kept.c_str(), n.file.c_str()); });
            }
            return unlink(n.file);
        }
        // The old file back in place: its link again, so that it never
        // looks new, then the temporary goes.
        if (renamesMade && file.exists && !kept.exists) return link(n.file, n.kept);
        return unlink(n.temporary);
    }
    if (renamesMade && kept.exists && !(file == kept)) {
        if (!file.exists) return link(n.kept, n.file);
        return link(n.file, n.temporary);  // renamed in: marked first
    }
    if (renamesMade && !kept.exists && file.exists) return link(n.file, n.temporary);
    settled = true;
    return kIoOk;
}

LeftoverFault ReplacementLeftovers::goBack(bool renamesMade) {
    FileCalls::CancelHold hold(calls_);
    // The first file last: its temporary is what tells the finish which
    // way the set goes.
    for (std::size_t k = names_.size(); k-- > 0;) {
        bool settled = false;
        for (int step = 0; !settled; ++step) {
            if (step == kMaxBackSteps) return {kHardwareFailure, k};
            if (IoErrorCode code = backStep(k, renamesMade, settled)) return {code, k};
        }
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (IoErrorCode code = removeKept(i)) return {code, i};
    }
    return flushDirectories();
}

LeftoverFault finishInterruptedReplacements(FileCalls& calls, DirectoryLock& lock,
                                            const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) files.push_back(linkTarget(calls, path));
    std::map<std::string, std::vector<std::string>> listed;
    std::set<pid_t> pids;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string directory = directoryOf(files[i]);
        auto found = listed.find(directory);
        if (found == listed.end()) {
            std::vector<std::string> names;
            bool read = directory == "." && lock.listed() ? lock.names(names) : listDirectory(calls, directory, names);
            // What may not be read cannot be looked over, as without a lock.
            if (!read && errno != EACCES && errno != EPERM && errno != ENOENT) {
                return {ioErrorCode(errno, IoAction::read, directory), i};
            }
            found = listed.emplace(directory, std::move(names)).first;
        }
        for (const std::string& name : found->second) {
            if (pid_t pid = leftoverPid(name, fileName(files[i]))) pids.insert(pid);
        }
    }
    // Under the lock on the set's own directory no other program is saving
    // there: what it holds is left over, whatever now runs under that
    // number. Without the lock, or for a set whose links lead elsewhere, a
    // process that runs may be saving yet.
    const bool allHere = std::all_of(files.begin(), files.end(),
                                     [](const std::string& file) { return directoryOf(file) == "."; });
    for (pid_t pid : pids) {
        if ((!lock.locked() || !allHere) && processRuns(pid)) continue;
        ReplacementLeftovers leftovers(calls, files, pid);
        if (LeftoverFault fault = leftovers.finish(); fault.code != kIoOk) return fault;
    }
    return {};
}

}  // namespace zentilo
