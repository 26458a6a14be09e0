#pragma once
// The record a replacement by rename (file_replacement.h) writes before it
// makes anything else: which files it replaces, in which process, and the
// size and checksum of each new content. It is the only evidence a later run
// trusts: temporaries and kept links with no record that names them, or
// that do not match it, are never renamed in nor used to delete anything.
//
// The record stands beside the set's first file as `<file>.<pid>.rec`, as
// text:
//   zentilo save 1
//   process <pid>
//   file<TAB><path><TAB><size><TAB><checksum, 16 hex digits><TAB>old|none
//   ...
//   end
// A record cut short (its process killed while writing it) lacks the last
// line and proves nothing.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_calls.h"

namespace zentilo {

// The checksum the record keeps of each content (64-bit FNV-1a).
std::uint64_t contentChecksum(std::string_view bytes);

struct SaveRecord {
    struct Entry {
        std::string path;   // the file replaced (the end of its links)
        std::uint64_t size = 0;
        std::uint64_t checksum = 0;
        bool hadOld = false;  // a file stood there when the save began
    };
    pid_t pid = 0;
    std::vector<Entry> files;
};

std::string recordPath(const std::string& firstPath, pid_t pid);
std::string recordText(const SaveRecord& record);
// Empty when the text is no whole record.
std::optional<SaveRecord> parseRecord(std::string_view text);

// The record's file read and parsed; empty when it is missing, unreadable or
// no whole record.
std::optional<SaveRecord> readRecordFile(FileCalls& calls, const std::string& path);

// What stands at a path, looked at without following a link.
struct Node {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool sameAs(const Node& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};
Node lookAt(FileCalls& calls, const std::string& path);

// True when the path is a regular file of exactly the entry's size and
// checksum.
bool holdsContent(FileCalls& calls, const std::string& path, const SaveRecord::Entry& entry);

}  // namespace zentilo
