#pragma once
// Replaces a set of files so that the directory holds either the whole old
// set or the whole new one, wherever the system lets that be done:
//
// - When every file may be replaced by a rename (its directory may be
//   written, and in a sticky directory the file is the player's own or the
//   directory is), each new content is written to a temporary beside its
//   file and flushed to the disk, and only when all of them are complete
//   are they renamed over the old files; the directory is flushed after the
//   renames and again once the old files' links are gone, so that the set
//   is on the disk when the call returns. The old files are kept aside
//   under hard links first, so that a rename failing part-way rolls back
//   those already replaced before the stop. A replacement stopped at any
//   point (a kill, a crash) is rolled forward or back by a later run: see
//   replacement_leftovers.h.
// - Otherwise, when every file may be written, the files are written in
//   place (opened, written, cut to the record's length, flushed), as a
//   plain save would; so is a set whose old files cannot be kept aside.
// - A file that may not be written at all, or that is not a regular file
//   (a FIFO, a device, a socket, a directory), stops the save before
//   anything is made or replaced.
//
// Written in place, a set stopped part-way by a kill may be mixed: that way
// is taken only where the set cannot be replaced by renames.
//
// A save file that is a symbolic link is written through it: the temporary
// goes beside the file the link leads to and replaces that, so the link
// stays. A replaced file keeps the old one's permissions.
#include <cstdint>
#include <span>
#include <string>

#include "files/file_calls.h"
#include "files/replacement_leftovers.h"

namespace zentilo {

struct Replacement {
    std::string path;
    std::uint16_t fileId;  // the file's group in the error line
    std::string bytes;     // the whole new content
};

// Every step is followed by stopOnIoError: the first failure stops the
// program, and the temporaries and kept links made so far are removed (or,
// past a rename, the old set rolled back) before the stop goes on. The
// caller holds the directory's lock and has recovered any interrupted
// replacement first (replacement_leftovers.h).
void replaceFiles(FileCalls& calls, std::span<const Replacement> files);

}  // namespace zentilo
