#pragma once
// What a replacement of a set of files (file_replacement.h) has on the disk
// while it runs, and how a set left part-way is finished.
//
// Beside each file of the set (the file a link leads to, where the file is a
// link) a replacement by rename makes two names of its own, with the number
// of the process in them:
// - `<file>.<pid>.old`, a hard link to the old file, so that it survives
//   being renamed over; made for every file there was, before anything else;
// - `<file>.<pid>.tmp`, the new content; the first file's is made first, and
//   all are complete and on the disk before the first of them is renamed
//   over its file, in the set's order.
// Then the directory is flushed, the links are removed and the directory is
// flushed again.
//
// From the names alone it is told where a replacement stopped. The renames
// had begun when the first file's temporary is gone while others of the set
// are still to come: every file is either renamed (it is no longer the file
// its link names, or, with no link, it is there) or has its temporary, so
// the rest is renamed in and the new set is whole. Otherwise the set goes
// back to the old one: the temporaries go, and a file that a put-back (after
// a failed rename) marked as new by linking it to the first file's
// temporary name again gets its old file back, or goes when there was none.
// Each finishing step is one call and leaves a state the same rules finish,
// so a finish may itself be stopped at any point and finished later.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "files/directory_lock.h"
#include "files/error_codes.h"
#include "files/file_calls.h"

namespace zentilo {

// The temporary beside a file, named after it and the process.
std::string temporaryPath(const std::string& path, pid_t pid);
std::string temporaryPath(const std::string& path);  // this process's
// The name the old file is kept under while the new set is renamed in.
std::string keptPath(const std::string& path, pid_t pid);
std::string keptPath(const std::string& path);

// A call of a finish that failed, and the file of the set it was for.
struct LeftoverFault {
    IoErrorCode code = kIoOk;
    std::size_t file = 0;
};

class ReplacementLeftovers {
public:
    // paths: the set's files in its order (the files links lead to).
    ReplacementLeftovers(FileCalls& calls, std::vector<std::string> paths, pid_t pid);

    // Anything of the process's replacement on the disk.
    bool any();
    // The renames had begun and every file not yet renamed has its
    // temporary: finishing forward gives the whole new set.
    bool goesForward();

    // Forward when it may, else back; a forward finish whose rename fails
    // goes back instead. For the leftovers of a process that has ended.
    LeftoverFault finish();
    // The remaining temporaries renamed in, the directories flushed, the
    // links removed, the directories flushed again.
    LeftoverFault finishForward();
    // Back to the old set from before the renames: the temporaries and
    // links removed.
    LeftoverFault rollBack() { return goBack(false); }
    // Back to the old set after some renames: the first file is marked as
    // new (its temporary name linked to it again) and every file that was
    // renamed gets its old file back, or goes when there was none.
    LeftoverFault putBack();

private:
    struct Node {
        bool exists = false;
        bool regular = false;
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Node& other) const {
            return exists && other.exists && device == other.device && inode == other.inode;
        }
    };
    struct Names {
        std::string file, temporary, kept;
    };

    Node look(const std::string& path);
    bool renamed(std::size_t i);
    LeftoverFault goBack(bool renamesMade);
    // One call towards the file's old state; settled when there is none left.
    IoErrorCode backStep(std::size_t i, bool renamesMade, bool& settled);
    IoErrorCode removeKept(std::size_t i);
    LeftoverFault flushDirectories();

    FileCalls& calls_;
    std::vector<Names> names_;
};

// Finishes the leftovers beside the set's files, as listed in their
// directories (the current one through the lock held on it), of every
// process that has ended or had this process's number; with the current
// directory locked and every file in it, of every process, since none can
// be saving there. Nothing is done in a directory the player may not read.
// The first fault stops it.
LeftoverFault finishInterruptedReplacements(FileCalls& calls, DirectoryLock& lock,
                                            const std::vector<std::string>& paths);

}  // namespace zentilo
