#pragma once
// A save set held in memory: what a store without a disk keeps, and what
// the program's own tests run on. Each of the three files is there or not;
// a load takes the records as a load from the disk does, with the same
// codes and places for a missing file and a short one. A failure of the
// medium under it (a full disk, a lock held too long) is given by failNext.
#include <functional>
#include <optional>

#include "files/io_failure.h"
#include "savefiles/save_store.h"

namespace zentilo {

class MemorySaveStore : public SaveStore {
public:
    using Files = std::array<std::optional<std::string>, 3>;

    MemorySaveStore() = default;
    explicit MemorySaveStore(const SaveBytes& bytes) { files = {bytes[0], bytes[1], bytes[2]}; }

    void load(Game& game) override;
    std::optional<SaveBytes> read() override;
    void replace(const SaveBytes& bytes, const KeepOld& keepOld = {}) override;
    void recoverInterrupted() override;

    // The next operation of any kind throws this instead of doing anything.
    void failNext(IoFailure failure) { failure_ = failure; }

    Files files;
    int replacements = 0;  // how many replacements ran to their end
    // Called as each replacement puts the new set in place.
    std::function<void()> onReplace;

private:
    void stopOnFailure();

    std::optional<IoFailure> failure_;
};

}  // namespace zentilo
