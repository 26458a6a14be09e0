/*
 * Hands out text line by line from a buffer refilled through the source: readLine takes bytes with
 * takeByte, which asks peekByte for the next one.
 */
#include "files/help_line_reader.h"

#include <cerrno>

namespace zentilo {
namespace {

constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;

}  // namespace

int HelpLineReader::peekByte() {
    if (next_ < filled_) return buffer_[next_];
    if (sourceDone_) return kNoMore;
    ssize_t got = source_(buffer_.data(), buffer_.size());
    if (got < 0) {
        error_ = errno;
        return kFailed;
    }
    next_ = 0;
    filled_ = static_cast<std::size_t>(got);
    if (got == 0) {
        sourceDone_ = true;
        return kNoMore;
    }
    return buffer_[0];
}

int HelpLineReader::takeByte() {
    int byte = peekByte();
    // Both end marks are negative, so they never move the position past the buffered bytes.
    if (byte >= 0) ++next_;
    return byte;
}

int HelpLineReader::readLine(std::string& line) {
    line.clear();
    while (!ended_) {
        int byte = takeByte();
        if (byte == kFailed) return error_;
        if (byte == kNoMore || byte == kTextEnd) {
            ended_ = true;
            break;
        }
        if (byte == kCarriageReturn) {
            // Only peeked, so that in "A\rB" the B stays unread and starts the next line.
            int following = peekByte();
            if (following == kFailed) return error_;
            if (following == kLineFeed) ++next_;
            break;
        }
        if (line.size() < kMaxLine) line.push_back(static_cast<char>(byte));
    }
    return 0;
}

}  // namespace zentilo
