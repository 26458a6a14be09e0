#pragma once
// Turns the bytes a terminal sends for keys into the one-byte PC key codes the
// program works with: a character is its code page 437 byte, a key without a
// character is 0 followed by its scan code.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "terminal/input_charset.h"

namespace zentilo {

class KeyDecoder {
public:
    // Characters in UTF-8 until told otherwise.
    KeyDecoder() = default;
    explicit KeyDecoder(const InputCharset& charset) : charset_(charset) {}

    // Feeds bytes read from the terminal. Complete keys become available at
    // once; an unfinished sequence (a lone ESC, half a UTF-8 character) waits
    // for more bytes or for expirePending().
    void feed(const unsigned char* bytes, std::size_t count);

    // True while the bytes fed so far end inside an unfinished sequence.
    bool hasPending() const;

    // Called when no further byte came within the short wait after an
    // unfinished sequence: a lone ESC becomes the Esc key (27); any other
    // unfinished sequence is dropped.
    void expirePending();

    bool hasKey() const { return !keys_.empty(); }
    std::uint8_t takeKey();  // precondition: hasKey()

private:
    // Where the bytes fed so far have left off: inside which kind of key.
    enum class State : std::uint8_t {
        ground,         // between keys
        escape,         // after an ESC
        csi,            // ESC [ and its parameters so far
        ss3,            // ESC O and its parameters so far
        linuxFunction,  // ESC [ [, waiting for the letter of F1-F5
        mouse,          // ESC [ M, swallowing the three bytes of the report
        string,         // ESC ] / P / _ / ^, swallowing up to BEL or ESC backslash
        stringEscape,   // an ESC inside such a string
        utf8,           // inside a multi-byte UTF-8 character
    };

    void take(unsigned char byte);
    void startKey(unsigned char byte);
    void afterEscape(unsigned char byte);
    void beginControlSequence(State kind);
    void inControlSequence(unsigned char byte);
    void finishControlSequence(unsigned char finalByte);
    void afterLinuxBracket(unsigned char byte);
    void inString(unsigned char byte);
    void startUtf8(unsigned char byte);
    void inUtf8(unsigned char byte);
    void emit(std::uint8_t code) { keys_.push_back(code); }
    void emitExtended(std::uint8_t scan) { emit(0); emit(scan); }

    std::deque<std::uint8_t> keys_;
    State state_ = State::ground;
    InputCharset charset_;

    // The control sequence being read. Only what picks the key is kept, not
    // the bytes, so a sequence of any length is read to its end in fixed room.
    unsigned firstParam_ = 0;      // saturates far above any key's number
    bool inFirstParam_ = false;
    bool privateForm_ = false;     // a private marker or intermediate: no key
    bool sequenceEmpty_ = false;   // nothing yet after the ESC [ or ESC O
    std::uint8_t mouseBytesLeft_ = 0;

    // The UTF-8 character being read.
    char32_t codePoint_ = 0;
    std::uint8_t utf8BytesLeft_ = 0;
    unsigned char utf8Low_ = 0;    // range allowed for the next byte; narrower
    unsigned char utf8High_ = 0;   // after some leads, to refuse overlong forms
};

// How long a lone ESC, or any unfinished sequence, waits for its next byte
// before it is taken as the Esc key (or dropped): long enough that an arrow
// key whose bytes come apart over a slow link is still an arrow; the same as
// vim's default ttimeoutlen.
constexpr int kEscapeWaitMs = 100;

}  // namespace zentilo
