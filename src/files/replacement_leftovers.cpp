#include "files/replacement_leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <utility>

#include "files/interrupted_call.h"
#include "files/link_target.h"

namespace zentilo {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kKeptSuffix = ".old";
constexpr std::string_view kRecordSuffix = ".rec";

std::string fileName(const std::string& path) { return path.substr(directoryPart(path).size()); }

// The code of a call that failed.
template <class Call>
IoErrorCode callCode(FileCalls& calls, IoAction action, const std::string& path, Call&& call) {
    if (retryInterrupted(calls, call) == 0) return kIoOk;
    return ioErrorCode(errno, action, path);
}

IoErrorCode renameCall(FileCalls& calls, const std::string& from, const std::string& to) {
    return callCode(calls, IoAction::rename, to, [&] { return calls.rename(from.c_str(), to.c_str()); });
}

// A name that could not be removed stays for the next run, which tries
// again: the record that names it stays with it.
bool removeOrKeep(FileCalls& calls, const std::string& path) {
    if (retryInterrupted(calls, [&] { return calls.unlink(path.c_str()); }) == 0 || errno == ENOENT) return true;
    calls.note("could not remove " + path + " (" + std::strerror(errno) + "); the next run tries again");
    return false;
}

bool processRuns(pid_t pid) {
    if (pid == ::getpid()) return false;  // an earlier process with this number: it has ended
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process number in a name "<file>.<pid><suffix>"; 0 when the name is
// not one of those.
pid_t leftoverPid(std::string_view name, const std::string& file, std::string_view suffix) {
    if (name.size() <= file.size() + 1 + suffix.size() || !name.starts_with(file) || name[file.size()] != '.' ||
        !name.ends_with(suffix)) {
        return 0;
    }
    std::string_view rest = name.substr(file.size() + 1, name.size() - file.size() - 1 - suffix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end != rest.data() + rest.size() || pid <= 0) return 0;
    return pid;
}

std::vector<std::string> recordedPaths(const SaveRecord& record) {
    std::vector<std::string> paths;
    for (const SaveRecord::Entry& entry : record.files) paths.push_back(entry.path);
    return paths;
}

LeftoverFault flushDirectories(FileCalls& calls, const SaveRecord& record) {
    DirectoryFlushFault fault = flushDirectoriesOf(calls, recordedPaths(record));
    return {fault.code, fault.path};
}

// The record goes last, once nothing it names is left, so that what is left
// is always named by it.
LeftoverFault dropRecord(FileCalls& calls, const SaveRecord& record, bool everythingGone) {
    if (LeftoverFault fault = flushDirectories(calls, record); fault.code != kIoOk) return fault;
    if (!everythingGone) return {};
    if (!removeOrKeep(calls, recordPath(record.files.front().path, record.pid))) return {};
    return flushDirectories(calls, record);
}

bool rollsForward(FileCalls& calls, const SaveRecord& record) {
    return std::all_of(record.files.begin(), record.files.end(), [&](const SaveRecord::Entry& entry) {
        return holdsContent(calls, temporaryPath(entry.path, record.pid), entry) ||
               holdsContent(calls, entry.path, entry);
    });
}

struct RollForwardFault {
    LeftoverFault fault;
    bool inRename = false;  // the set may be part new: it rolls back
};

RollForwardFault rollForward(FileCalls& calls, const SaveRecord& record) {
    FileCalls::CancelHold hold(calls);
    for (std::size_t i = 0; i < record.files.size(); ++i) {
        const SaveRecord::Entry& entry = record.files[i];
        Node file = lookAt(calls, entry.path);
        // A rename never replaces what is not a regular file.
        if (file.exists && !file.regular) return {{kAccessDenied, i}, true};
    }
    for (std::size_t i = 0; i < record.files.size(); ++i) {
        const SaveRecord::Entry& entry = record.files[i];
        std::string temporary = temporaryPath(entry.path, record.pid);
        if (!holdsContent(calls, temporary, entry)) continue;
        if (IoErrorCode code = renameCall(calls, temporary, entry.path)) return {{code, i}, true};
    }
    return {completeRollForward(calls, record)};
}

// A temporary the record names that is shorter than its content is the
// save's own, cut short by a kill; one as long that differs may be anyone's.
bool ownTemporary(FileCalls& calls, const std::string& path, const SaveRecord::Entry& entry) {
    Node node = lookAt(calls, path);
    return node.regular && (static_cast<std::uint64_t>(node.size) < entry.size || holdsContent(calls, path, entry));
}

// ownNames: the save's own process rolls back, and every name of its
// process is its own.
LeftoverFault rollBack(FileCalls& calls, const SaveRecord& record, bool ownNames) {
    FileCalls::CancelHold hold(calls);
    // The temporaries go first: with one gone the set can no longer go
    // forward, so a recovery stopped from here on rolls back too.
    bool gone = true;
    for (const SaveRecord::Entry& entry : record.files) {
        std::string temporary = temporaryPath(entry.path, record.pid);
        Node node = lookAt(calls, temporary);
        if (node.regular && (ownNames || ownTemporary(calls, temporary, entry))) {
            gone = removeOrKeep(calls, temporary) && gone;
        } else if (node.exists) {
            calls.note("left in place, it does not match its save record: " + temporary);
            gone = false;
        }
    }
    // A file holding its new content was renamed in: its old file back from
    // its link, or none where there was none. (With its link gone too, a
    // roll back had already given it back and the old bytes are the new.)
    for (std::size_t i = record.files.size(); i-- > 0;) {
        const SaveRecord::Entry& entry = record.files[i];
        std::string kept = keptPath(entry.path, record.pid);
        Node file = lookAt(calls, entry.path);
        Node old = lookAt(calls, kept);
        if (old.sameAs(file) || !holdsContent(calls, entry.path, entry)) continue;
        IoErrorCode code = kIoOk;
        if (old.regular) {
            code = renameCall(calls, kept, entry.path);
        } else if (!entry.hadOld && !old.exists) {
            code = callCode(calls, IoAction::close, entry.path, [&] { return calls.unlink(entry.path.c_str()); });
        }
        if (code != kIoOk) return {code, i};
    }
    if (LeftoverFault fault = flushDirectories(calls, record); fault.code != kIoOk) return fault;
    for (const SaveRecord::Entry& entry : record.files) {
        std::string kept = keptPath(entry.path, record.pid);
        Node old = lookAt(calls, kept);
        if (old.sameAs(lookAt(calls, entry.path)) || (ownNames && old.regular)) {
            gone = removeOrKeep(calls, kept) && gone;  // a second name of the file itself
        } else if (old.exists) {
            calls.note("left in place, it is not the file its save record names: " + kept);
            gone = false;
        }
    }
    return dropRecord(calls, record, gone);
}

bool sameDirectory(const std::string& a, const std::string& b) {
    auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    return trimmed(a) == trimmed(b);
}

// The leftovers of one process: the names of its temporaries and links, and
// its record when there is one.
struct ProcessLeftovers {
    std::vector<std::string> names;
    std::string record;
};

void noteLeft(FileCalls& calls, const ProcessLeftovers& left, const std::string& why) {
    for (const std::string& name : left.names) calls.note("left in place, " + why + ": " + name);
    if (!left.record.empty()) calls.note("left in place, " + why + ": " + left.record);
}

}  // namespace

std::string temporaryPath(const std::string& path, pid_t pid) {
    return path + "." + std::to_string(pid) + std::string(kTemporarySuffix);
}
std::string temporaryPath(const std::string& path) { return temporaryPath(path, ::getpid()); }
std::string keptPath(const std::string& path, pid_t pid) {
    return path + "." + std::to_string(pid) + std::string(kKeptSuffix);
}
std::string keptPath(const std::string& path) { return keptPath(path, ::getpid()); }

LeftoverFault completeRollForward(FileCalls& calls, const SaveRecord& record) {
    FileCalls::CancelHold hold(calls);
    if (LeftoverFault fault = flushDirectories(calls, record); fault.code != kIoOk) return fault;
    bool gone = true;
    for (const SaveRecord::Entry& entry : record.files) {
        gone = removeOrKeep(calls, keptPath(entry.path, record.pid)) && gone;
        std::string temporary = temporaryPath(entry.path, record.pid);
        if (lookAt(calls, temporary).exists) {
            calls.note("left in place, it does not match its save record: " + temporary);
            gone = false;
        }
    }
    return dropRecord(calls, record, gone);
}

LeftoverFault rollBackOwnSave(FileCalls& calls, const SaveRecord& record) {
    return rollBack(calls, record, true);
}

LeftoverFault recoverRecordedSave(FileCalls& calls, const SaveRecord& record) {
    if (record.files.empty()) return {};
    if (!rollsForward(calls, record)) return rollBack(calls, record, false);
    RollForwardFault forward = rollForward(calls, record);
    if (forward.inRename) rollBack(calls, record, false);
    return forward.fault;
}

LeftoverFault recoverInterruptedReplacements(FileCalls& calls, DirectoryLock& lock,
                                            const std::vector<std::string>& paths,
                                            const std::string& lockedDirectory) {
    if (paths.empty()) return {};
    std::vector<std::string> files;
    for (const std::string& path : paths) files.push_back(linkTarget(calls, path));
    std::map<std::string, std::vector<std::string>> listed;
    std::map<pid_t, ProcessLeftovers> found;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string directory = directoryOf(files[i]);
        auto names = listed.find(directory);
        if (names == listed.end()) {
            std::vector<std::string> read;
            bool ok = sameDirectory(directory, lockedDirectory) && lock.listed() ? lock.names(read)
                                                                               : listDirectory(calls, directory, read);
            // What may not be read cannot be looked over, as without a lock.
            if (!ok && errno != EACCES && errno != EPERM && errno != ENOENT) {
                return {ioErrorCode(errno, IoAction::read, directory), i};
            }
            names = listed.emplace(directory, std::move(read)).first;
        }
        const std::string name = fileName(files[i]);
        for (const std::string& entry : names->second) {
            const std::string path = directoryPart(files[i]) + entry;
            if (pid_t pid = leftoverPid(entry, name, kTemporarySuffix)) found[pid].names.push_back(path);
            if (pid_t pid = leftoverPid(entry, name, kKeptSuffix)) found[pid].names.push_back(path);
            if (pid_t pid = leftoverPid(entry, name, kRecordSuffix); pid != 0 && i == 0) found[pid].record = path;
        }
    }
    // Under the lock on the set's own directory no other program is saving
    // there: what it holds is left over, whatever now runs under that
    // number. Without the lock, or for a set whose links lead elsewhere, a
    // process that runs may be saving yet.
    const bool allHere = std::all_of(files.begin(), files.end(), [&](const std::string& file) {
        return sameDirectory(directoryOf(file), lockedDirectory);
    });
    for (const auto& [pid, left] : found) {
        if ((!lock.locked() || !allHere) && processRuns(pid)) {
            noteLeft(calls, left, "process " + std::to_string(pid) + " may still be saving");
            continue;
        }
        std::optional<SaveRecord> record;
        if (!left.record.empty()) record = readRecordFile(calls, left.record);
        if (record && record->pid == pid && recordedPaths(*record) == files) {
            if (LeftoverFault fault = recoverRecordedSave(calls, *record); fault.code != kIoOk) return fault;
        } else if (!left.record.empty() && !record && left.names.empty()) {
            // A record cut short before anything else was made: the save
            // it began changed nothing.
            removeOrKeep(calls, left.record);
        } else {
            noteLeft(calls, left, "no record of a save proves it");
        }
    }
    return {};
}

}  // namespace zentilo
