/*
 * Does the byte arithmetic that hides feed payloads and the arithmetic that undoes it, working
 * only on the arguments and constant tables. For a record packet the control byte first yields
 * rotation, variant and swap position; the transforms, alphabets and packed codes then work on
 * bytes the caller holds. Forward and backward functions must stay exact inverses, because an
 * encoder applies one and the decoder the other.
 */
#include "feed/FeedPacketScheme.h"

namespace {

constexpr char kQuoteAlphabet[] = "0123456789.E+-";
constexpr int kAlphabetSize = 14;
constexpr uint8_t kRecordXorKey = 0xA5;
constexpr uint8_t kRecordAddKey = 0x37;
constexpr uint8_t kRecordCheckSubstitute = 0x53;

// Every offset's characters of the nibbles 0 to 15, made once.
struct NibbleAlphabets {
    char byOffset[kAlphabetSize][16] = {};
    // Nibbles 0 and 15 are never assigned, so they keep the initializer's zero and read as no
    // character. With offset 1, nibble 1 gives '1' and nibble 14 wraps round to '0'.
    constexpr NibbleAlphabets() {
        for (int offset = 0; offset < kAlphabetSize; ++offset)
            for (int nibble = 1; nibble <= kAlphabetSize; ++nibble)
                byOffset[offset][nibble] = kQuoteAlphabet[(nibble - 1 + offset) % kAlphabetSize];
    }
};
constexpr NibbleAlphabets kNibbleAlphabets;

enum CodeClass { kDigitClass = 0, kBlankClass = 1, kUpperClass = 2, kLowerClass = 3 };

}  // namespace

PacketScrambling RecordScramblingOf(uint8_t control) {
    PacketScrambling s;
    s.rotateCount = control & 0x07;
    s.rotateDirection = (control >> 3) & 0x01;
    s.transformVariant = (control >> 4) & 0x03;
    return s;
}

int RecordHidingPosition(uint8_t control, int length) {
    // Up to length 6 there is no place between 4 and length - 3, so 3 means no swap. Later an
    // unusable position becomes 4 rather than the last place: control 0xD4 gives 2 + 5 = 7, kept
    // at length 10 but turned into 4 at length 9.
    if (length - 3 < 4) return 3;
    int position = 2 + ((control >> 2) & 0x0F);
    if (position <= 3 || position > length - 3) position = 4;
    return position;
}

// Returns the difference of two input bytes, not the input byte itself. The casts keep the sums
// modulo 256: in variant 1 with key 0xF0, difference 0x20 was sent as 0x10, and 0x10 - 0xF0 gives
// 0x20 again.
uint8_t DeltaUncombine(int variant, uint8_t key, uint8_t output) {
    switch (variant & 3) {
    case 0: return output ^ key;
    case 1: return static_cast<uint8_t>(output - key);
    case 2: return static_cast<uint8_t>(output + key);
    default: return static_cast<uint8_t>(~(output ^ key));
    }
}

// The modulo lets offset 14 share row 0, since a full turn changes nothing.
const char* QuoteNibbleAlphabet(int offset) { return kNibbleAlphabets.byOffset[offset % kAlphabetSize]; }

char QuoteNibbleCharacter(int nibble, int offset) {
    if (nibble < 1 || nibble > kAlphabetSize) return 0;
    return QuoteNibbleAlphabet(offset)[nibble];
}

int QuoteCharacterNibble(char character, int offset) {
    // Adding two alphabet lengths keeps the left side of % from going negative for offsets up to
    // 14.
    for (int i = 0; i < kAlphabetSize; ++i)
        if (kQuoteAlphabet[i] == character) return (i - offset + 2 * kAlphabetSize) % kAlphabetSize + 1;
    return -1;
}

uint8_t RecordTransform(int variant, uint8_t value) {
    switch (variant & 3) {
    case 0: return value ^ kRecordXorKey;
    case 1: return static_cast<uint8_t>(value - kRecordAddKey);
    case 2: return static_cast<uint8_t>(~value);
    default: return static_cast<uint8_t>((value << 4) | (value >> 4));
    }
}

// Only variant 1 differs from RecordTransform; the XOR, the complement and the nibble swap are
// their own inverses.
uint8_t RecordUntransform(int variant, uint8_t value) {
    switch (variant & 3) {
    case 0: return value ^ kRecordXorKey;
    case 1: return static_cast<uint8_t>(value + kRecordAddKey);
    case 2: return static_cast<uint8_t>(~value);
    default: return static_cast<uint8_t>((value << 4) | (value >> 4));
    }
}

uint8_t RecordCheckByte(const uint8_t* packet, int length) {
    if (length < 4) return kRecordCheckSubstitute;
    uint8_t check = 0;
    for (int i = 2; i <= length - 2; ++i) check ^= packet[i];
    // The two replaced values are those of the frame's first and last byte.
    return check == 0x00 || check == 0xFF ? kRecordCheckSubstitute : check;
}

int RecordNibbleCharacter(int nibble) {
    if (nibble == 0) return 0;
    if (nibble <= 10) return '0' + nibble - 1;
    if (nibble == 11) return '-';
    return -1;
}

int RecordCharacterNibble(char character) {
    if (character >= '0' && character <= '9') return character - '0' + 1;
    if (character == '-') return 11;
    return -1;
}

bool UnpackCode(const uint8_t* bytes, int characters, char* text) {
    // The values start on a whole byte after the class bits: six characters take two class bytes,
    // then three value bytes. No closing zero is written, and a false return can leave part of the
    // text filled.
    const uint8_t* values = bytes + (characters + 3) / 4;
    for (int i = 0; i < characters; ++i) {
        const int codeClass = (bytes[i / 4] >> (6 - 2 * (i % 4))) & 0x03;
        const int value = (values[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F;
        switch (codeClass) {
        case kDigitClass:
            if (value > 9) return false;
            text[i] = static_cast<char>('0' + value);
            break;
        case kBlankClass: text[i] = ' '; break;
        case kUpperClass: text[i] = static_cast<char>('A' + value); break;
        default: text[i] = static_cast<char>('a' + value); break;
        }
    }
    return true;
}

bool PackCode(const char* text, int characters, uint8_t* bytes) {
    // The loop below ORs its bits in, so the bytes must start at zero. "A1" becomes 0x80 0x01:
    // classes 10 and 00, values 0 and 1.
    for (int i = 0; i < PackedCodeBytes(characters); ++i) bytes[i] = 0;
    uint8_t* values = bytes + (characters + 3) / 4;
    for (int i = 0; i < characters; ++i) {
        const char c = text[i];
        int codeClass, value = 0;
        if (c >= '0' && c <= '9') {
            codeClass = kDigitClass;
            value = c - '0';
        } else if (c == ' ') {
            // A blank keeps value 0, which UnpackCode ignores.
            codeClass = kBlankClass;
        } else if (c >= 'A' && c < 'A' + 16) {
            codeClass = kUpperClass;
            value = c - 'A';
        } else if (c >= 'a' && c < 'a' + 16) {
            codeClass = kLowerClass;
            value = c - 'a';
        } else {
            return false;
        }
        bytes[i / 4] |= static_cast<uint8_t>(codeClass << (6 - 2 * (i % 4)));
        values[i / 2] |= static_cast<uint8_t>(value << (i % 2 ? 0 : 4));
    }
    return true;
}
