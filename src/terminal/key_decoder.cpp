#include "terminal/key_decoder.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace zentilo {
namespace {

// The byte that starts a terminal's escape sequences; alone it is the Esc key.
constexpr unsigned char kEscapeByte = 0x1b;
constexpr unsigned char kBel = 7;

// No key's number comes near this; a longer run of digits stays here
// instead of wrapping round onto a real key.
constexpr unsigned kParamLimit = 10000;

// Scan codes of the PC keyboard for the keys without a character.
namespace scan {
constexpr std::uint8_t ctrl2 = 3;  // Ctrl-2 / Ctrl-@, the key that sends NUL
constexpr std::uint8_t shiftTab = 15;
constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66,
                       f9 = 67, f10 = 68, f11 = 133, f12 = 134;
constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79,
                       down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scan

// "ESC [ n ~" (any modifiers after a ';' ignored): the editing and function
// keys by their number; 0 for a number that is no key (e.g. the paste markers).
std::uint8_t tildeKeyScan(unsigned number) {
    switch (number) {
        case 1: case 7: return scan::home;
        case 2: return scan::insert;
        case 3: return scan::del;
        case 4: case 8: return scan::end;
        case 5: return scan::pageUp;
        case 6: return scan::pageDown;
        case 11: return scan::f1;
        case 12: return scan::f2;
        case 13: return scan::f3;
        case 14: return scan::f4;
        case 15: return scan::f5;
        case 17: return scan::f6;
        case 18: return scan::f7;
        case 19: return scan::f8;
        case 20: return scan::f9;
        case 21: return scan::f10;
        case 23: return scan::f11;
        case 24: return scan::f12;
        default: return 0;
    }
}

// Keys whose sequence ends in the same letter after ESC [ and after ESC O.
// F3's "R" is missing: after ESC [ it is the terminal's cursor position
// report, so only ESC O R counts as F3.
std::uint8_t letterKeyScan(unsigned char finalByte) {
    switch (finalByte) {
        case 'A': return scan::up;
        case 'B': return scan::down;
        case 'C': return scan::right;
        case 'D': return scan::left;
        case 'H': return scan::home;
        case 'F': return scan::end;
        case 'P': return scan::f1;
        case 'Q': return scan::f2;
        case 'S': return scan::f4;
        default: return 0;
    }
}

bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::feed(const unsigned char* bytes, std::size_t count) {
    // One byte at a time with all progress kept in the members, so how the
    // bytes were split between calls can make no difference.
    for (std::size_t i = 0; i < count; ++i) take(bytes[i]);
}

bool KeyDecoder::hasPending() const { return state_ != State::ground; }

void KeyDecoder::expirePending() {
    if (state_ == State::escape) emit(key::esc);
    state_ = State::ground;
}

std::uint8_t KeyDecoder::takeKey() {
    const std::uint8_t code = keys_.front();
    keys_.pop_front();
    return code;
}

void KeyDecoder::take(unsigned char byte) {
    switch (state_) {
        case State::ground: startKey(byte); break;
        case State::escape: afterEscape(byte); break;
        case State::csi:
        case State::ss3: inControlSequence(byte); break;
        case State::linuxFunction: afterLinuxBracket(byte); break;
        case State::mouse:
            if (--mouseBytesLeft_ == 0) state_ = State::ground;
            break;
        case State::string: inString(byte); break;
        case State::stringEscape:
            if (byte == '\\') {
                state_ = State::ground;  // ESC \ ends the string
            } else {
                afterEscape(byte);  // any other ESC cuts the string short and starts anew
            }
            break;
        case State::utf8: inUtf8(byte); break;
    }
}

// Reads a byte as the start of a key. Also where a byte that cannot belong to
// the sequence before it comes, so that a broken sequence never eats a key.
void KeyDecoder::startKey(unsigned char byte) {
    state_ = State::ground;
    if (byte >= 0x80) {
        if (charset_.utf8) {
            startUtf8(byte);
        } else if (const std::uint8_t code = charset_.upperHalf[byte - 0x80]) {
            emit(code);  // a letter of the locale's 8-bit set
        }
        return;
    }
    switch (byte) {
        // A bare 0 would announce a scan code that never comes; the PC gives
        // this key as 0, 3.
        case 0: emitExtended(scan::ctrl2); break;
        case kEscapeByte: state_ = State::escape; break;
        // Some terminals send LF for Enter.
        case '\r': case '\n': emit(13); break;
        case 8: case 127: emit(8); break;
        default: emit(byte); break;
    }
}

void KeyDecoder::afterEscape(unsigned char byte) {
    switch (byte) {
        case '[': beginControlSequence(State::csi); break;
        case 'O': beginControlSequence(State::ss3); break;
        // OSC, DCS, APC and PM: terminal replies, never keys.
        case ']': case 'P': case '_': case '^': state_ = State::string; break;
        default:
            // The ESC was the Esc key itself; a byte right behind it is the
            // terminal's way of sending Alt with that key. A second ESC
            // starts anew.
            emit(key::esc);
            startKey(byte);
            break;
    }
}

void KeyDecoder::beginControlSequence(State kind) {
    state_ = kind;
    firstParam_ = 0;
    inFirstParam_ = true;
    privateForm_ = false;
    sequenceEmpty_ = true;
}

void KeyDecoder::inControlSequence(unsigned char byte) {
    const bool first = sequenceEmpty_;
    sequenceEmpty_ = false;
    if (byte >= '0' && byte <= '9') {
        if (inFirstParam_) firstParam_ = std::min(firstParam_ * 10 + (byte - '0'), kParamLimit);
    } else if (byte == ';' || byte == ':') {
        inFirstParam_ = false;  // what follows are modifiers, which change no key here
    } else if (byte >= '<' && byte <= '?') {
        privateForm_ = true;  // private marker, as in SGR mouse reports
    } else if (byte >= 0x20 && byte <= 0x2F && state_ == State::csi) {
        privateForm_ = true;  // intermediate byte
    } else if (isFinalByte(byte)) {
        if (first && state_ == State::csi && byte == '[') {
            state_ = State::linuxFunction;
        } else if (first && state_ == State::csi && byte == 'M') {
            state_ = State::mouse;  // X10 mouse report: three raw bytes follow
            mouseBytesLeft_ = 3;
        } else {
            finishControlSequence(byte);
        }
    } else {
        // No sequence holds this byte, so the terminal did not send one:
        // drop what came so far and read the byte as a key.
        startKey(byte);
    }
}

void KeyDecoder::finishControlSequence(unsigned char finalByte) {
    const bool ss3 = state_ == State::ss3;
    state_ = State::ground;
    if (privateForm_) return;
    if (const std::uint8_t letterKey = letterKeyScan(finalByte)) {
        emitExtended(letterKey);
    } else if (ss3) {
        if (finalByte == 'R') emitExtended(scan::f3);
        // The keypad in application mode: Enter, and ESC O j..y for * + , - . / 0-9.
        if (finalByte == 'M') emit(13);
        if (finalByte >= 'j' && finalByte <= 'y') emit(static_cast<std::uint8_t>(finalByte - 0x40));
    } else if (finalByte == '~') {
        if (const std::uint8_t tildeKey = tildeKeyScan(firstParam_)) emitExtended(tildeKey);
    } else if (finalByte == 'Z') {
        emitExtended(scan::shiftTab);
    }
    // Anything else (focus events, reports, unknown keys) is swallowed.
}

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
void KeyDecoder::afterLinuxBracket(unsigned char byte) {
    if (byte >= 'A' && byte <= 'E') {
        state_ = State::ground;
        emitExtended(static_cast<std::uint8_t>(scan::f1 + (byte - 'A')));
    } else if (isFinalByte(byte)) {
        state_ = State::ground;  // some other key of that form: swallowed
    } else {
        startKey(byte);
    }
}

void KeyDecoder::inString(unsigned char byte) {
    if (byte == kBel) state_ = State::ground;
    if (byte == kEscapeByte) state_ = State::stringEscape;
}

void KeyDecoder::startUtf8(unsigned char byte) {
    // The allowed range of the second byte rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
        codePoint_ = byte & 0x1F;
        utf8BytesLeft_ = 1;
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        codePoint_ = byte & 0x0F;
        utf8BytesLeft_ = 2;
        utf8Low_ = byte == 0xE0 ? 0xA0 : 0x80;
        utf8High_ = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        codePoint_ = byte & 0x07;
        utf8BytesLeft_ = 3;
        utf8Low_ = byte == 0xF0 ? 0x90 : 0x80;
        utf8High_ = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
        return;  // a stray continuation byte or one UTF-8 never uses: swallowed
    }
    state_ = State::utf8;
}

void KeyDecoder::inUtf8(unsigned char byte) {
    if (byte < utf8Low_ || byte > utf8High_) {
        startKey(byte);  // the character broke off; the byte begins something new
        return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    utf8Low_ = 0x80;
    utf8High_ = 0xBF;
    if (--utf8BytesLeft_ > 0) return;
    state_ = State::ground;
    // A character the code page lacks cannot be typed into the program.
    if (const auto code = unicodeToCp437(codePoint_)) emit(*code);
}

}  // namespace zentilo
