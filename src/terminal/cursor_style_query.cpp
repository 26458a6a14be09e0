/*
 * Sends the terminal its questions in one write, gathers input until the last answer, the deadline
 * or a failed read, then searches what came for the other two answers. Everything read stays in
 * the caller's buffer, keys and answers mixed.
 */
#include "terminal/cursor_style_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "terminal/terminal_output.h"

namespace zentilo {
namespace {

constexpr char kQuery[] = "\x1bP$q q\x1b\\\x1b[?2026$p\x1b[c";

// The styles DECSCUSR knows: 0 and 1 blinking block, 2 steady block, 3 and
// 4 underline, 5 and 6 bar.
constexpr int kHighestStyle = 6;

// The device attributes' answer, ESC [ ? ... c, has come.
bool attributesAnswered(const std::string& bytes) {
    // A mode report opens with the same bytes, so each match is tried: ESC [ ? 2026 ; 2 $ y stops
    // at the $ and the search goes on. An answer cut off at the end of the bytes counts as not yet
    // come.
    for (std::size_t at = bytes.find("\x1b[?"); at != std::string::npos; at = bytes.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
        if (end < bytes.size() && bytes[end] == 'c') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> cursorStyleFromAnswer(const std::string& bytes) {
    constexpr char kValid[] = "\x1bP1$r";
    const std::size_t start = bytes.find(kValid);
    if (start == std::string::npos) return std::nullopt;
    std::size_t at = start + sizeof kValid - 1;
    int style = 0;
    int digits = 0;
    // At most two digits are taken: 12 is refused as above 6, and a third digit makes the
    // comparison below fail.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 2) {
        style = style * 10 + (bytes[at++] - '0');
        ++digits;
    }
    // When the bytes end here, compare sees an empty rest and reports a difference; it does not
    // throw.
    if (digits == 0 || style > kHighestStyle || bytes.compare(at, 4, " q\x1b\\") != 0) return std::nullopt;
    return "\x1b[" + std::to_string(style) + " q";
}

bool synchronizedOutputFromAnswer(const std::string& bytes) {
    // 1 set, 2 reset; 0 is a mode the terminal does not know, 3 and 4 one
    // it cannot change.
    return bytes.find("\x1b[?2026;1$y") != std::string::npos || bytes.find("\x1b[?2026;2$y") != std::string::npos;
}

TerminalAnswers askTerminal(std::string& typedAhead, int waitMs) {
    using Clock = std::chrono::steady_clock;
    // The buffer may already hold input, so only bytes from here on are searched for answers.
    const std::size_t first = typedAhead.size();
    writeToTerminal(kQuery, sizeof kQuery - 1);
    // One deadline covers all passes, so signals or bytes that trickle in cannot restart the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!attributesAnswered(typedAhead.substr(first))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd in{kInputFd, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;  // a signal is acted on later, where the program waits
        if (ready <= 0) break;
        char bytes[256];
        const ssize_t count = read(kInputFd, bytes, sizeof bytes);
        if (count <= 0) break;
        typedAhead.append(bytes, static_cast<std::size_t>(count));
    }
    const std::string answers = typedAhead.substr(first);
    return TerminalAnswers{cursorStyleFromAnswer(answers), synchronizedOutputFromAnswer(answers)};
}

}  // namespace zentilo
