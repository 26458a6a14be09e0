#include "browser/page_save_store.h"

#include "browser/page_bridge.h"

namespace zentilo {

void PageSaveStore::load(Game& game) {
    zentilo_page_before_read();
    copy_.load(game);
}

std::optional<SaveBytes> PageSaveStore::read() {
    zentilo_page_before_read();
    return copy_.read();
}

void PageSaveStore::replace(const SaveBytes& bytes, const KeepOld& keepOld) {
    // The old set is read only to be kept; the new one is written whole.
    if (keepOld) zentilo_page_before_read();
    copy_.replace(bytes, keepOld);
    replaced_ = true;
}

void PageSaveStore::recoverInterrupted() { copy_.recoverInterrupted(); }

}  // namespace zentilo
