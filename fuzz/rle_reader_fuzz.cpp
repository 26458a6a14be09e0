// Feeds any bytes to the RLE reader. Whatever it reads must be a field of
// levels 1 to 5 only, and writing that game out and reading it back must
// give the same settings, field and counter; whatever it refuses must name
// a line and column inside the text (or just after its end).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "explore/rle_pattern.h"
#include "savefiles/save_set.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the reading's options, so that each is reached.
    zentilo::RleReadOptions options;
    options.liveLevel = static_cast<zentilo::CellLevel>(1 + data[0] % 5);
    options.crop = (data[0] & 0x08) != 0;
    if (data[0] & 0x10) options.at = std::pair{(data[0] >> 5) * 7, (data[0] >> 5) * 2};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const zentilo::RleReadResult result = zentilo::readRle(text, options);
    if (!result.pattern) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        check(result.error.line >= 1 && result.error.line <= lines);
        check(result.error.column >= 1 && static_cast<std::size_t>(result.error.column) <= text.size() + 1);
        check(!result.error.message.empty());
        return 0;
    }
    const zentilo::RlePattern& pattern = *result.pattern;
    check(zentilo::fieldHasOnlyLevels(pattern.field));
    const zentilo::RleReadResult again = zentilo::readRle(zentilo::writeRle(pattern), {});
    check(again.pattern.has_value());
    check(again.notes.empty());
    check(zentilo::settingsRecord(again.pattern->settings) == zentilo::settingsRecord(pattern.settings));
    check(again.pattern->field.cells == pattern.field.cells);
    check(again.pattern->generation == pattern.generation);
    return 0;
}
