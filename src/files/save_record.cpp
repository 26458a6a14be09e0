/*
 * Turns a save record into its text and back, and tests whether a file on the disk holds the
 * content an entry describes. Reading goes from a bounded file read through a split into lines to
 * the parsing of each entry, and one departure from the form gives up the whole record rather than
 * part of it. The disk is reached through the caller's FileCalls, and nothing is kept between
 * calls.
 */
#include "files/save_record.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "files/interrupted_call.h"
#include "files/raw_file.h"

namespace zentilo {
namespace {

constexpr std::string_view kHeader = "zentilo save 1";
// No record the save writes is longer: a larger file is none of its own.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

template <class Number>
bool parseNumber(std::string_view text, Number& value, int base = 10) {
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // fails, as does a number too large for its type.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t tab = line.find('\t', start);
        // Empty parts are kept, so a doubled tab gives one part more and the count of five in
        // parseEntry refuses the line.
        parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

bool parseEntry(std::string_view line, SaveRecord::Entry& entry) {
    std::vector<std::string_view> parts = splitTabs(line);
    if (parts.size() != 5 || parts[0] != "file" || parts[1].empty()) return false;
    if (parts[4] != "old" && parts[4] != "none") return false;
    // From here on a false return leaves the entry partly filled, so the caller must drop it.
    entry.path = std::string(parts[1]);
    entry.hadOld = parts[4] == "old";
    return parseNumber(parts[2], entry.size) && parts[3].size() == 16 && parseNumber(parts[3], entry.checksum, 16);
}

}  // namespace

std::uint64_t contentChecksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    // Bytes are taken unsigned, since a sign-extended one above 127 would change the upper bits of
    // the hash; the multiplication wraps modulo 2^64.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string recordPath(const std::string& firstPath, pid_t pid) {
    return firstPath + "." + std::to_string(pid) + ".rec";
}

std::string recordText(const SaveRecord& record) {
    std::string text = std::string(kHeader) + "\nprocess " + std::to_string(record.pid) + "\n";
    for (const SaveRecord::Entry& entry : record.files) {
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016" PRIx64, entry.checksum);
        text += "file\t" + entry.path + "\t" + std::to_string(entry.size) + "\t" + sum + "\t" +
                (entry.hadOld ? "old" : "none") + "\n";
    }
    return text + "end\n";
}

std::optional<SaveRecord> parseRecord(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Four lines are the least: header, process, one file and the end, so a parsed record has at
    // least one file.
    if (lines.size() < 4 || lines.front() != kHeader || lines.back() != "end") return std::nullopt;
    SaveRecord record;
    std::string_view process = lines[1];
    // The number starts after the 8 characters of "process "; pid_t is signed, so "-5" parses and
    // has to be refused by its value.
    if (!process.starts_with("process ") || !parseNumber(process.substr(8), record.pid) || record.pid <= 0) {
        return std::nullopt;
    }
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        SaveRecord::Entry entry;
        if (!parseEntry(lines[i], entry)) return std::nullopt;
        record.files.push_back(std::move(entry));
    }
    return record;
}

namespace {

// Up to limit bytes of a regular file; empty when it cannot be read.
std::optional<std::string> readUpTo(FileCalls& calls, const std::string& path, std::size_t limit) {
    RawFile file(calls);
    if (file.open(path, O_RDONLY | O_NOFOLLOW) != kIoOk) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    // The loop may pass the limit by up to one buffer: with a limit of 10, a long file can give
    // 4096 bytes. That excess is how the callers tell a file that is too large from one that fits.
    while (bytes.size() <= limit) {
        ssize_t got = file.readSome(buffer, sizeof buffer);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

std::optional<SaveRecord> readRecordFile(FileCalls& calls, const std::string& path) {
    std::optional<std::string> text = readUpTo(calls, path, kMaxRecordBytes);
    if (!text || text->size() > kMaxRecordBytes) return std::nullopt;
    return parseRecord(*text);
}

Node lookAt(FileCalls& calls, const std::string& path) {
    struct stat info;
    if (retryInterrupted(calls, [&] { return calls.lstat(path.c_str(), &info); }) != 0) return {};
    return {true, S_ISREG(info.st_mode), info.st_dev, info.st_ino, info.st_size};
}

bool holdsContent(FileCalls& calls, const std::string& path, const SaveRecord::Entry& entry) {
    Node node = lookAt(calls, path);
    if (!node.regular || static_cast<std::uint64_t>(node.size) != entry.size) return false;
    std::optional<std::string> bytes = readUpTo(calls, path, entry.size);
    // The size is compared again, as the file can change between lookAt and the read.
    return bytes && bytes->size() == entry.size && contentChecksum(*bytes) == entry.checksum;
}

}  // namespace zentilo
