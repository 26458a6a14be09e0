/*
 * Calls a subcommand in the test's own process, with two in-memory streams in place of its output
 * and its messages, and returns both texts with the status.
 */
#include "command_call.h"

#include <sstream>

namespace zentilo::testing {
namespace {

// A stream into memory, read back once closed.
class CaughtStream {
public:
    CaughtStream() : stream_(open_memstream(&buffer_, &size_)) {}
    ~CaughtStream() {
        if (stream_) std::fclose(stream_);
        std::free(buffer_);
    }
    CaughtStream(const CaughtStream&) = delete;
    CaughtStream& operator=(const CaughtStream&) = delete;
    std::FILE* stream() { return stream_; }
    std::string text() {
        // Closing brings buffer_ and size_ up to date; the null then keeps the destructor from
        // closing again. The text can be taken once only.
        std::fclose(stream_);
        stream_ = nullptr;
        return std::string(buffer_, size_);
    }

private:
    // Both must stay declared before stream_: its initializer passes their addresses on, and
    // initializers run in declaration order.
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

}  // namespace

CommandResult callCommand(const ExploreCommand& command, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    CaughtStream out, err;
    const int status =
        callExploreCommand(command, static_cast<int>(words.size()), argv.data(), out.stream(), err.stream());
    return {status, out.text(), err.text()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace zentilo::testing
