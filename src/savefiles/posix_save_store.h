#pragma once
// The save set as three files in a directory of the disk, through the
// POSIX calls: every read and every replacement holds the directory's lock
// (directory_lock.h) and first rolls an interrupted save left there forward
// or back (replacement_leftovers.h); a replacement leaves the whole old set or the
// whole new one (file_replacement.h).
#include <string>

#include "files/file_calls.h"
#include "savefiles/save_store.h"

namespace zentilo {

class PosixSaveStore : public SaveStore {
public:
    // The set in the directory ("." the current one).
    explicit PosixSaveStore(FileCalls& calls, std::string directory = ".")
        : calls_(calls), directory_(std::move(directory)) {}

    // The three files opened for reading and writing (a save file that may
    // not be written cannot be loaded), then each record read, under the
    // directory's shared lock, so that other programs may read beside this
    // one but none saves meanwhile.
    void load(Game& game) override;
    std::optional<SaveBytes> read() override;
    // Under the directory's exclusive lock: one save at a time, and no read
    // while it runs; keepOld is given the old set read under the same lock.
    void replace(const SaveBytes& bytes, const KeepOld& keepOld = {}) override;
    void recoverInterrupted() override;

private:
    FileCalls& calls_;
    std::string directory_;
};

}  // namespace zentilo
