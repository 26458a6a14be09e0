// Feeds arbitrary terminal bytes to the key decoder, reading characters as
// UTF-8 or as an 8-bit locale's (ISO-8859-1) as the input picks, and checks
// what must hold for any input: the split between reads changes nothing, an
// expired wait always leaves the decoder ready for the next key, and an
// extended key's 0 is always followed by its scan code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using Keys = std::vector<std::uint8_t>;
using zentilo::InputCharset;

void check(bool condition) {
    if (!condition) std::abort();
}

void drain(zentilo::KeyDecoder& decoder, Keys& keys) {
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
}

// Feeds the bytes in pieces cut at the given points, then lets the wait run out.
Keys decodeInPieces(const InputCharset& charset, const std::uint8_t* data, std::size_t size, std::size_t cut1,
                    std::size_t cut2) {
    zentilo::KeyDecoder decoder(charset);
    Keys keys;
    decoder.feed(data, cut1);
    drain(decoder, keys);
    decoder.feed(data + cut1, cut2 - cut1);
    decoder.feed(data + cut2, size - cut2);
    decoder.expirePending();
    check(!decoder.hasPending());
    drain(decoder, keys);
    return keys;
}

Keys decodeByteByByte(const InputCharset& charset, const std::uint8_t* data, std::size_t size) {
    zentilo::KeyDecoder decoder(charset);
    Keys keys;
    for (std::size_t i = 0; i < size; ++i) decoder.feed(data + i, 1);
    decoder.expirePending();
    check(!decoder.hasPending());
    drain(decoder, keys);
    return keys;
}

// A 0 starts an extended key, and the scan code after it is never 0.
void checkExtendedKeysComplete(const Keys& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != 0) continue;
        check(i + 1 < keys.size());
        check(keys[i + 1] != 0);
        ++i;
    }
}

// Expiring at every point where the decoder waits, as a slow terminal would
// force, must still leave nothing pending and no half key.
void checkExpiringWhereverPending(const InputCharset& charset, const std::uint8_t* data, std::size_t size) {
    zentilo::KeyDecoder decoder(charset);
    Keys keys;
    for (std::size_t i = 0; i < size; ++i) {
        decoder.feed(data + i, 1);
        if (decoder.hasPending() && (data[i] & 1)) {
            decoder.expirePending();
            check(!decoder.hasPending());
        }
    }
    decoder.expirePending();
    check(!decoder.hasPending());
    drain(decoder, keys);
    checkExtendedKeysComplete(keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const zentilo::InputCharset kUtf8 = zentilo::inputCharsetFor("UTF-8");
    static const zentilo::InputCharset kLatin1 = zentilo::inputCharsetFor("ISO-8859-1");
    // The first two bytes choose where the rest is cut, and the first's low
    // bit the encoding.
    const InputCharset& charset = (data[0] & 1) != 0 ? kLatin1 : kUtf8;
    const std::size_t length = size - 2;
    const std::uint8_t* bytes = data + 2;
    std::size_t cut1 = data[0] % (length + 1);
    std::size_t cut2 = data[1] % (length + 1);
    if (cut1 > cut2) std::swap(cut1, cut2);

    const Keys whole = decodeInPieces(charset, bytes, length, length, length);
    checkExtendedKeysComplete(whole);
    check(decodeInPieces(charset, bytes, length, cut1, cut2) == whole);
    check(decodeByteByByte(charset, bytes, length) == whole);
    checkExpiringWhereverPending(charset, bytes, length);
    return 0;
}
