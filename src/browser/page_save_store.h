#pragma once
// The save set of one run in the page. The working directory holds a copy
// of the set kept in the browser's storage, which another tab or an import
// may change at any time; so before the set is read the page brings the
// copy up to date, and a run that replaced the set says so at its end, so
// that only a set the run itself saved goes back to the storage, never a
// copy that may be old. Reading and replacing are the disk's own, on the
// copy: the same lock, recovery and failures as anywhere.
#include "files/file_calls.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_store.h"

namespace zentilo {

class PageSaveStore : public SaveStore {
public:
    // The copy in the working directory, through these calls.
    explicit PageSaveStore(FileCalls& calls) : copy_(calls) {}

    void load(Game& game) override;
    std::optional<SaveBytes> read() override;
    void replace(const SaveBytes& bytes, const KeepOld& keepOld = {}) override;
    void recoverInterrupted() override;

    // Whether a replacement of the set ran to its end in this run.
    bool replaced() const { return replaced_; }

private:
    PosixSaveStore copy_;
    bool replaced_ = false;
};

}  // namespace zentilo
