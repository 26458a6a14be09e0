#pragma once
// Where the saved game lives: one set of three files (settings, field,
// counter), read whole or replaced whole. The program and its commands see
// only this; the directory of files on the disk (posix_save_store.h) and a
// store held in memory (memory_save_store.h) are its two kinds.
#include <functional>
#include <optional>

#include "savefiles/save_set.h"
#include "sim/world.h"

namespace zentilo {

class SaveStore {
public:
    // Given the set that stands, when all three files do, just before the
    // new one replaces it (a rescue set keeps it).
    using KeepOld = std::function<void(const SaveBytes& old)>;

    virtual ~SaveStore() = default;

    // Lataa: the settings, the live field and the counter into the game, in
    // that order, taken as they stand. A failure throws IoFailure; what was
    // read before it has been taken.
    virtual void load(Game& game) = 0;
    // Every byte of the set; empty when one of the three files is missing.
    // A failure to read throws IoFailure.
    virtual std::optional<SaveBytes> read() = 0;
    // Replaces the set with the bytes, whole. A failure throws IoFailure.
    virtual void replace(const SaveBytes& bytes, const KeepOld& keepOld = {}) = 0;
    // Rolls an interrupted replacement forward or back, as load, read and
    // replace each do first. A failure throws IoFailure.
    virtual void recoverInterrupted() = 0;

    void save(const Game& game) { replace(saveBytesOf(game)); }
};

}  // namespace zentilo
