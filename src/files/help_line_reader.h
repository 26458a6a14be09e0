#pragma once
// Reads the help text a line at a time, by the rules of a code page 437 text
// file: a line ends at a carriage return, and a line feed right after it
// belongs to that line end; a line feed alone is an ordinary character; byte
// 26 or the end of the file ends the text, and every line read after that is
// empty. A line is cut after its first 255 characters and the rest of it is
// skipped up to its line end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <sys/types.h>

namespace zentilo {

class HelpLineReader {
public:
    static constexpr std::size_t kMaxLine = 255;
    static constexpr std::uint8_t kTextEnd = 26;

    // Fills the buffer with up to size bytes: the number given, 0 at the end
    // of the file, -1 with errno set on failure. After it has given 0 once it
    // is not called again.
    using Source = std::function<ssize_t(std::uint8_t* buffer, std::size_t size)>;

    explicit HelpLineReader(Source source) : source_(std::move(source)) {}

    // The next line, without its line end. Gives 0, or the errno of a failed
    // read (the line is then incomplete).
    int readLine(std::string& line);
    bool ended() const { return ended_; }

private:
    static constexpr int kNoMore = -1;
    static constexpr int kFailed = -2;
    int peekByte();
    int takeByte();

    Source source_;
    std::array<std::uint8_t, 512> buffer_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool sourceDone_ = false;
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace zentilo
