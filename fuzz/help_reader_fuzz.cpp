// Feeds any bytes, in reads of any sizes, to the help line reader and compares
// its lines with a plain reading of the whole text at once: lines end at a
// carriage return (with a line feed right after it), are cut after 255
// characters, nothing after the first byte 26 ever shows, and every line read
// after the end of the text is empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/help_line_reader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The lines of the text, read from a buffer that holds all of it.
std::vector<std::string> expectedLines(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* textEnd = std::find(data, data + size, zentilo::HelpLineReader::kTextEnd);
    std::vector<std::string> lines;
    const std::uint8_t* at = data;
    while (at < textEnd) {
        const std::uint8_t* lineEnd = std::find(at, textEnd, std::uint8_t{13});
        std::size_t length = std::min<std::size_t>(lineEnd - at, zentilo::HelpLineReader::kMaxLine);
        lines.emplace_back(reinterpret_cast<const char*>(at), length);
        at = lineEnd;
        if (at < textEnd) ++at;                   // the carriage return
        if (at < textEnd && *at == 10) ++at;      // and a line feed right after it
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte sets the size of the reads the file gives (1 to 256), so
    // that lines and line ends fall across reads anywhere.
    const std::size_t readSize = std::size_t{data[0]} + 1;
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;

    std::size_t offset = 0;
    zentilo::HelpLineReader reader([&](std::uint8_t* buffer, std::size_t room) -> ssize_t {
        std::size_t count = std::min({room, readSize, length - offset});
        std::memcpy(buffer, text + offset, count);
        offset += count;
        return static_cast<ssize_t>(count);
    });

    const std::vector<std::string> expected = expectedLines(text, length);
    std::string line;
    for (const std::string& want : expected) {
        check(reader.readLine(line) == 0);
        check(line.size() <= zentilo::HelpLineReader::kMaxLine);
        check(line.find(static_cast<char>(zentilo::HelpLineReader::kTextEnd)) == std::string::npos);
        check(line == want);
    }
    // Past the end: empty lines, never a failure, for as long as one reads.
    for (int i = 0; i < 3; ++i) {
        check(reader.readLine(line) == 0);
        check(line.empty());
    }
    check(reader.ended());
    return 0;
}
