#pragma once
// What a replacement of a set of files (file_replacement.h) has on the disk
// while it runs, and how a set left part-way is recovered: rolled forward
// to the new set or rolled back to the old one.
//
// Beside the set's files (the files links lead to, where a file is a link)
// a replacement by rename makes names of its own, with the number of the
// process in them, in this order:
// - `<first file>.<pid>.rec`, the record of the save (save_record.h): each
//   file with the size and checksum of its new content; flushed, and the
//   directory flushed, before anything else is made;
// - `<file>.<pid>.old`, a hard link to each old file, so that it survives
//   being renamed over;
// - `<file>.<pid>.tmp`, each new content, flushed;
// then the directories are flushed again, and only then are the
// temporaries renamed over their files, in the set's order. After the
// renames the directories are flushed, the links removed, the directories
// flushed, the record removed and the directories flushed once more.
//
// Only the record is evidence. A run that finds one recovers its save: it
// rolls forward to the new set when every file either holds its new content
// or has its temporary holding it (the checksums say so), else rolls back to
// the old set (each file that holds the new content gets its old file back
// from its link, or goes when the record says there was none). A temporary
// or link that no whole record names, or one that does not match its
// record, is never renamed in and never leads to anything being removed:
// it is left where it is and noted (FileCalls::note) for the player. Each
// recovery step is one call and leaves a state the same rules recover, so
// a recovery may itself be stopped at any point and recovered later.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "files/directory_lock.h"
#include "files/error_codes.h"
#include "files/file_calls.h"
#include "files/save_record.h"

namespace zentilo {

// The temporary beside a file, named after it and the process.
std::string temporaryPath(const std::string& path, pid_t pid);
std::string temporaryPath(const std::string& path);  // this process's
// The name the old file is kept under while the new set is renamed in.
std::string keptPath(const std::string& path, pid_t pid);
std::string keptPath(const std::string& path);

// A call of a recovery that failed, and the file of the set it was for.
struct LeftoverFault {
    IoErrorCode code = kIoOk;
    std::size_t file = 0;
};

// Recovers the save the record names: rolls it forward where it may, else
// back. A roll forward whose rename fails rolls back instead.
LeftoverFault recoverRecordedSave(FileCalls& calls, const SaveRecord& record);
// The end of a roll forward, once every file is renamed in: the directories flushed, the links
// removed, the directories flushed, the record removed and the directories
// flushed again. A name that cannot be removed stays, with the record, for
// the next run.
LeftoverFault completeRollForward(FileCalls& calls, const SaveRecord& record);
// Rolls back to the old set: for the save's own process, whose names beside the
// set are all its own, when a step before or during the renames failed.
LeftoverFault rollBackOwnSave(FileCalls& calls, const SaveRecord& record);

// Recovers the recorded saves beside the set's files, as listed in their
// directories (lockedDirectory through the lock held on it), of every
// process that has ended or had this process's number; with lockedDirectory
// locked and every file in it, of every process, since none can be saving
// there. Names no record proves are noted and left. Nothing is done in a
// directory the player may not read. The first fault stops it.
LeftoverFault recoverInterruptedReplacements(FileCalls& calls, DirectoryLock& lock,
                                            const std::vector<std::string>& paths,
                                            const std::string& lockedDirectory = ".");

}  // namespace zentilo
