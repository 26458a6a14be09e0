/*
 * Checks how terminal input bytes become the key bytes a PC keyboard read would give. Two tables
 * pair byte strings with expected keys: one of input that leaves nothing waiting, one of input
 * that ends mid-sequence and needs the wait to expire. Both run whole and again cut at every
 * position, so the decoder's state between feeds is tested too. The later tests cover the timing
 * of Esc, the order of the key queue and 8-bit character sets.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentilo {
namespace {

using namespace std::string_literals;
using Keys = std::vector<std::uint8_t>;

// An extended key takes two entries in keys, a 0 and then its scan code, so Up is {0, 72}. The
// bytes are a std::string rather than a C string so that a row can hold a NUL.
struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
};

// The length goes along with the pointer, so a NUL among the bytes reaches the decoder instead of
// ending the text.
void feedText(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Empties the queue one byte at a time, so an extended key comes out over two takeKey calls. What
// is still pending stays in the decoder.
Keys takeAll(KeyDecoder& decoder) {
    Keys keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

// Feeds the bytes in the given pieces, then lets the wait run out as the
// console does when nothing more comes.
Keys decodeInPieces(const std::vector<std::string_view>& pieces) {
    KeyDecoder decoder;
    for (std::string_view piece : pieces) feedText(decoder, piece);
    // The wait expires once, after the last piece. Expiring between pieces would turn a sequence
    // cut after its ESC into an Esc key and loose characters.
    if (decoder.hasPending()) decoder.expirePending();
    return takeAll(decoder);
}

// Complete keys: once the bytes are in, nothing is left waiting.
const std::vector<Case>& completeCases() {
    // A hex escape in a literal runs on through every hex digit, which is why the broken character
    // row closes its literal after c3 before the letter A. In the row past 32 bits, 4294967307 is
    // 2^32 + 11; wrapped to 32 bits it would read as 11~, which is F1, so the row expects no key.
    static const std::vector<Case> cases = {
        // Characters and control keys
        {"printable ASCII", "aZ 5~", {'a', 'Z', ' ', '5', '~'}},
        {"CR is Enter", "\r", {13}},
        {"LF is Enter", "\n", {13}},
        {"keypad Enter", "\x1bOM", {13}},
        {"DEL is Backspace", "\x7f", {8}},
        {"BS is Backspace", "\b", {8}},
        {"Tab", "\t", {9}},
        {"Ctrl letters pass", "\x01\x03\x1a", {1, 3, 26}},
        {"NUL is Ctrl-2, never a bare 0", "\0"s, {0, 3}},
        {"Alt+letter", "\x1bx", {27, 'x'}},
        {"ESC before Enter", "\x1b\r", {27, 13}},
        {"ESC before a UTF-8 letter", "\x1b\xc3\xa4", {27, 132}},
        // Arrows, plain and with modifiers
        {"Up CSI", "\x1b[A", {0, 72}},
        {"Down CSI", "\x1b[B", {0, 80}},
        {"Right CSI", "\x1b[C", {0, 77}},
        {"Left CSI", "\x1b[D", {0, 75}},
        {"Up SS3", "\x1bOA", {0, 72}},
        {"Down SS3", "\x1bOB", {0, 80}},
        {"Right SS3", "\x1bOC", {0, 77}},
        {"Left SS3", "\x1bOD", {0, 75}},
        {"Ctrl-Up", "\x1b[1;5A", {0, 72}},
        {"Shift-Left", "\x1b[1;2D", {0, 75}},
        {"Ctrl-Right SS3 with modifier", "\x1bO5C", {0, 77}},
        // Editing keys
        {"Home CSI H", "\x1b[H", {0, 71}},
        {"Home SS3 H", "\x1bOH", {0, 71}},
        {"Home 1~", "\x1b[1~", {0, 71}},
        {"Home 7~", "\x1b[7~", {0, 71}},
        {"End CSI F", "\x1b[F", {0, 79}},
        {"End SS3 F", "\x1bOF", {0, 79}},
        {"End 4~", "\x1b[4~", {0, 79}},
        {"End 8~", "\x1b[8~", {0, 79}},
        {"PgUp", "\x1b[5~", {0, 73}},
        {"PgDn", "\x1b[6~", {0, 81}},
        {"Insert", "\x1b[2~", {0, 82}},
        {"Delete", "\x1b[3~", {0, 83}},
        {"Ctrl-Delete", "\x1b[3;5~", {0, 83}},
        {"Shift-Tab", "\x1b[Z", {0, 15}},
        // Function keys
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
        {"F1-F4 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0, 59, 0, 60, 0, 61, 0, 62}},
        {"Shift-F1 CSI", "\x1b[1;2P", {0, 59}},
        {"F5-F8", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~", {0, 63, 0, 64, 0, 65, 0, 66}},
        {"F9-F12", "\x1b[20~\x1b[21~\x1b[23~\x1b[24~", {0, 67, 0, 68, 0, 133, 0, 134}},
        {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
        {"keypad digits and plus in application mode", "\x1bOq\x1bOu\x1bOk", {'1', '5', '+'}},
        // Typed UTF-8
        {"Finnish and Swedish letters", "äöåÄÖÅ", {132, 148, 134, 142, 153, 143}},
        {"é and ü", "éü", {130, 129}},
        {"box and Greek from the code page", "▒α", {177, 224}},
        {"character the code page lacks", "a€b😀c", {'a', 'b', 'c'}},
        {"invalid bytes", "a\xff\xfe\x80\xc0\xafz", {'a', 'z'}},
        {"overlong forms", "a\xe0\x80\xaf\xf0\x80\x80\xafz", {'a', 'z'}},
        {"surrogate and past U+10FFFF", "a\xed\xa0\x80\xf4\x90\x80\x80z", {'a', 'z'}},
        {"broken character keeps the byte that broke it", "\xc3" "A\xe2\x94\x1b[A", {'A', 0, 72}},
        // Sequences that are no keys
        {"bracketed paste markers", "\x1b[200~hi\x1b[201~", {'h', 'i'}},
        {"focus events", "\x1b[I\x1b[O", {}},
        {"X10 mouse report", "\x1b[M !!x", {'x'}},
        {"X10 mouse report with letters and high bytes", "\x1b[MAAA\x1b[M\xe0\xc3\xa4q", {'q'}},
        {"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5m", {}},
        {"cursor position report", "\x1b[12;40R", {}},
        {"device attributes reply", "\x1b[?62;22c", {}},
        {"intermediate byte", "\x1b[2 q", {}},
        {"private marker or intermediate before a key's final", "\x1b[>1;2H\x1b[?A\x1b[3 ~", {}},
        {"unknown CSI keys", "\x1b[99~\x1b[~\x1b[5X", {}},
        {"unknown SS3 key", "\x1bOz\x1bO@", {}},
        {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07z", {'z'}},
        {"OSC ended by ST", "\x1b]0;title\x1b\\z", {'z'}},
        {"DCS reply", "\x1bP1$r0m\x1b\\z", {'z'}},
        {"APC and PM", "\x1b_app\x1b\\\x1b^pm\x1b\\", {}},
        {"ESC inside a string starts a key", "\x1b]0;t\x1b[A", {0, 72}},
        {"byte no sequence holds ends it", "\x1b[1\r", {13}},
        {"ESC inside a sequence starts anew", "\x1b[1;\x1b[B", {0, 80}},
        {"number past 32 bits does not wrap onto F1", "\x1b[4294967307~", {}},
        {"overlong parameters", "\x1b[" + std::string(300, '1') + "~x", {'x'}},
        {"overlong string", "\x1b]" + std::string(1000, 'A') + "\x07x", {'x'}},
    };
    // The table is static, so the reference stays valid, as do the string views that the split
    // test takes into its rows.
    return cases;
}

// Inputs that end inside a sequence, and what the expired wait makes of them.
const std::vector<Case>& unfinishedCases() {
    // An expired wait yields 27 for an ESC that stands alone. A begun sequence, an open string,
    // even one whose last byte is ESC, or part of a UTF-8 character yields nothing, while keys
    // decoded earlier stay queued.
    static const std::vector<Case> cases = {
        {"lone ESC is the Esc key", "\x1b", {27}},
        {"ESC ESC is Esc twice", "\x1b\x1b", {27, 27}},
        {"ESC after a key", "a\x1b", {'a', 27}},
        {"CSI introducer", "\x1b[", {}},
        {"CSI with parameters", "\x1b[1;5", {}},
        {"SS3 introducer", "\x1bO", {}},
        {"Linux function prefix", "\x1b[[", {}},
        {"half a mouse report", "\x1b[M !", {}},
        {"open string", "\x1b]0;title", {}},
        {"string ending in ESC", "\x1b]0;t\x1b", {}},
        {"half a two-byte character", "a\xc3", {'a'}},
        {"two thirds of a three-byte character", "\xe2\x82", {}},
    };
    return cases;
}

// The wait is never expired here, so a key held back until the expiry would fail its row.
TEST(KeyDecoder, CompleteSequencesDecode) {
    for (const Case& c : completeCases()) {
        // The expectations do not stop the loop, so the trace tells which row a failure belongs
        // to.
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        feedText(decoder, c.bytes);
        // Asked while the decoded keys are still queued: pending means unfinished input, not keys
        // waiting to be taken.
        EXPECT_FALSE(decoder.hasPending());
        EXPECT_EQ(takeAll(decoder), c.keys);
    }
}

TEST(KeyDecoder, UnfinishedSequencesWaitThenExpire) {
    for (const Case& c : unfinishedCases()) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        feedText(decoder, c.bytes);
        // This has to come before the expiry, as it shows that the decoder waits rather than
        // dropping or guessing at once.
        EXPECT_TRUE(decoder.hasPending());
        decoder.expirePending();
        EXPECT_FALSE(decoder.hasPending());
        EXPECT_EQ(takeAll(decoder), c.keys);
        // Nothing of the dropped sequence lingers to spoil the next key.
        feedText(decoder, "\x1b[Ax");
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(takeAll(decoder), (Keys{0, 72, 'x'}));
    }
}

// However the reads happen to cut the input, the keys must be those of the undivided bytes, for
// both tables.
TEST(KeyDecoder, SplitAnywhereDecodesAlike) {
    for (const auto* cases : {&completeCases(), &unfinishedCases()}) {
        for (const Case& c : *cases) {
            SCOPED_TRACE(c.name);
            const std::string_view bytes = c.bytes;
            // The split runs from 0 to the full size, so one piece is empty at either end. The
            // three bytes of an Up arrow give four splits, two of them inside the sequence.
            for (std::size_t split = 0; split <= bytes.size(); ++split) {
                EXPECT_EQ(decodeInPieces({bytes.substr(0, split), bytes.substr(split)}), c.keys) << "split at " << split;
            }
            // Single bytes make the decoder carry its state over every boundary in one run, where
            // a split in two tests one boundary at a time.
            std::vector<std::string_view> singles;
            for (std::size_t i = 0; i < bytes.size(); ++i) singles.push_back(bytes.substr(i, 1));
            EXPECT_EQ(decodeInPieces(singles), c.keys) << "byte by byte";
        }
    }
}

TEST(KeyDecoder, EscWaitsForTheExpiryButAnotherEscSettlesIt) {
    KeyDecoder decoder;
    feedText(decoder, "\x1b");
    EXPECT_FALSE(decoder.hasKey());  // could still be the start of a sequence
    feedText(decoder, "\x1b");
    // The second ESC proves that the first began no sequence, so one 27 comes out without an
    // expiry. The second then waits in its turn. Keys{27} is a list of one key, not 27 zeros.
    EXPECT_EQ(takeAll(decoder), Keys{27});
    EXPECT_TRUE(decoder.hasPending());
}

// Once the expiry has settled the ESC as a key, a late [A must not join it; joined, the three
// bytes would read as Up, {0, 72}.
TEST(KeyDecoder, BytesAfterAnExpiredEscAreKeysOfTheirOwn) {
    KeyDecoder decoder;
    feedText(decoder, "\x1b");
    decoder.expirePending();
    feedText(decoder, "[A");
    EXPECT_EQ(takeAll(decoder), (Keys{27, '[', 'A'}));
}

TEST(KeyDecoder, ExpiryWithNothingPendingAddsNothing) {
    KeyDecoder decoder;
    feedText(decoder, "a\x1b[A");
    // Called without asking hasPending first, so an expiry with nothing waiting must neither add a
    // key nor disturb those queued.
    decoder.expirePending();
    EXPECT_EQ(takeAll(decoder), (Keys{'a', 0, 72}));
}

TEST(KeyDecoder, KeysQueueAcrossFeedsInOrder) {
    KeyDecoder decoder;
    feedText(decoder, "\x1b[");
    feedText(decoder, "B");
    feedText(decoder, "\xc3");
    // Takes just the first half of Down, while its 80 is still queued and half a character is
    // pending. Feeding on from there must keep both: 80 comes next, then c3 b6 joins up as 148.
    EXPECT_EQ(decoder.takeKey(), 0);
    feedText(decoder, "\xb6q");
    EXPECT_EQ(takeAll(decoder), (Keys{80, 148, 'q'}));
}

// In an 8-bit locale each byte is a character of the locale's set: the
// dotted letters come as the code page's ä, ö, Ä, Ö, and a byte the code page
// has no letter for is no key; escape sequences read as ever.
TEST(KeyDecoder, AnEightBitLocalesLettersAreTheCodePagesKeys) {
    // Hides the outer Case within this test, as these rows need a character set where the others
    // have a name.
    struct Case {
        const char* codeset;
        std::string bytes;
        Keys keys;
    };
    const Case cases[] = {
        {"ISO-8859-1", "\xe4\xf6\xc4\xd6", {132, 148, 142, 153}},
        {"ISO-8859-15", "\xe4\xa4", {132}},  // the euro sign is not in the code page
        {"ISO-8859-1", "\xe4\x1b[A\x85", {132, 0, 72}},  // 0x85 is a C1 control there
        {"KOI8-R", "\x9c\xc1", {248}},  // the degree sign; Cyrillic a is not in the code page
        {"UTF-8", "\xc3\xa4", {132}},
    };
    for (const Case& c : cases) {
        // The character set is fixed when the decoder is built, so each row needs its own. The
        // same key 132 comes from the single byte e4 in ISO-8859-1 and from the pair c3 a4 in
        // UTF-8.
        KeyDecoder decoder(inputCharsetFor(c.codeset));
        feedText(decoder, c.bytes);
        EXPECT_EQ(takeAll(decoder), c.keys) << c.codeset << " " << ::testing::PrintToString(c.bytes);
        // A high byte is a whole character in the 8-bit sets, so none may be left waiting for a
        // continuation byte.
        EXPECT_FALSE(decoder.hasPending()) << c.codeset;
    }
}

}  // namespace
}  // namespace zentilo
