#pragma once
// The contents of the normalized record that both packet encodings carry
// the same way once their bytes are unscrambled: each function takes the
// plain bytes of a payload part and fills its place in the record. Results
// are the decoders' failure codes (negative) or 1.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "feed/FeedRecord.h"

// Decoder failure codes.
constexpr int kDecodeSchemeFailed = -5;
constexpr int kDecodeDigitPairsFailed = -12;
constexpr int kDecodeFieldMissing = -13;
constexpr int kDecodeBadSubKind = -14;
constexpr int kDecodePackedCodeFailed = -3;
constexpr int kDecodeUnknownLetter = -1;

// Large fields of a letter, as presence bits (bit 7 field 1 ... bit 0 field 8).
using FieldBits = uint8_t;

// A text slot (its numbers, if any, are dropped).
bool PutSlot(FEED_RECORD* record, int index, std::string_view text);
bool PutTextSlot(FEED_RECORD* record, int index, std::string_view text);
// NOTE: PutCode and NumberFieldSlot inline: every quote packet calls them,
// the latter once a field.
inline void PutCode(FEED_RECORD* record, const char* code) {
    std::memcpy(record->bytes + FEED_RECORD::kCodeAt, code, FEED_RECORD::kCodeLength);
    record->bytes[FEED_RECORD::kCodeAt + FEED_RECORD::kCodeLength] = 0;
}

// One number field as its slot text: for a large field of more than six
// digits a magnitude character and its first six (or five and a leading
// zero) digits, otherwise a length digit and the characters. False when the
// field cannot be held (empty, too long, or a large field that is not digits).
inline bool NumberFieldSlot(std::string_view field, bool large, char* slot) {
    constexpr int kMaxSlotText = FEED_RECORD::kSlotSize - 1;
    const int length = static_cast<int>(field.size());
    if (length == 0) return false;
    if (large && length > 6) {
        for (char c : field)
            if (c < '0' || c > '9') return false;
        // 7-8 digits '7', 9-10 '8', 11-12 '9'; longer ones get a character no reader takes.
        const int magnitude = (length - 7) / 2;
        const int taken = length - 2 * (magnitude + 1);
        slot[0] = static_cast<char>('7' + magnitude);
        int at = 1;
        if (taken < 6) slot[at++] = '0';
        std::memcpy(slot + at, field.data(), 6 - (at - 1));
        slot[7] = '\0';
        return true;
    }
    if (length > kMaxSlotText - 1) return false;
    slot[0] = static_cast<char>('0' + length);
    std::memcpy(slot + 1, field.data(), length);
    slot[length + 1] = '\0';
    return true;
}

namespace slot_numbers {
// The n (1 to 8) characters at `text` as a decimal number, and whether all
// of them are digits; the eight bytes from `text` on are readable.
inline uint64_t Digits(const char* text, int n, bool* digits) {
    constexpr uint64_t kZeros = 0x3030303030303030ull;
    constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;
    uint64_t chunk;
    std::memcpy(&chunk, text, sizeof chunk);
    // The n characters into the high bytes, '0's before them.
    const int shift = 8 * (8 - n);
    chunk = (chunk << shift) | (kZeros & ~(~0ull << shift));
    *digits = (chunk & kHighNibbles) == kZeros && ((chunk + 0x0606060606060606ull) & kHighNibbles) == kZeros;
    // Pairs, then the four pairs at once.
    uint64_t value = chunk - kZeros;
    value = value * 10 + (value >> 8);
    constexpr uint64_t kPairs = 0x000000FF000000FFull;
    return ((value & kPairs) * (100 + (1000000ull << 32)) + ((value >> 16) & kPairs) * (1 + (10000ull << 32))) >> 32;
}
}  // namespace slot_numbers

// The numbers ParseSlotInt and ParseSlotScaled read from the text that
// NumberFieldSlot made of `field`, kept as slot `index`'s. The eight bytes
// after the field are readable.
inline void NumberFieldNumbers(std::string_view field, bool large, int index, FeedSlotNumbers* numbers) {
    const char* text = field.data();
    const int length = static_cast<int>(field.size());
    bool wholeValid = false;
    bool scaledValid = false;
    int64_t whole = 0;
    int64_t scaled = 0;
    if (large && length > 6) {
        // A magnitude '7' to '9' before the first five or six digits.
        if (length <= 12) {
            const int taken = length - 2 * ((length - 7) / 2 + 1);
            static constexpr int64_t kScale[] = {1, 100, 10000, 1000000};
            scaled = static_cast<int64_t>(slot_numbers::Digits(text, taken, &scaledValid)) * kScale[(length - taken) / 2];
        }
    } else {
        // A length digit before the characters, the first of them may be a sign.
        const int sign = length > 1 && (text[0] == '-' || text[0] == '+');
        const bool negative = sign && text[0] == '-';
        const auto value = static_cast<int64_t>(slot_numbers::Digits(text + sign, length - sign, &wholeValid));
        whole = negative ? -value : value;
        if (length <= 6) {
            scaled = whole;
            scaledValid = wholeValid;
        } else {
            // Seven or eight characters: their first six, by a hundred or ten thousand.
            const auto six = static_cast<int64_t>(slot_numbers::Digits(text + sign, 6 - sign, &scaledValid));
            scaled = (negative ? -six : six) * (length == 7 ? 100 : 10000);
        }
    }
    const auto bit = static_cast<uint8_t>(1u << index);
    numbers->whole[index] = whole;
    numbers->scaled[index] = scaled;
    numbers->known |= bit;
    numbers->wholeValid = static_cast<uint8_t>((numbers->wholeValid & ~bit) | (wholeValid ? bit : 0));
    numbers->scaledValid = static_cast<uint8_t>((numbers->scaledValid & ~bit) | (scaledValid ? bit : 0));
}

// NumberFieldSlot straight into slot `index` of a cleared record, with its
// numbers; the eight bytes after the field are readable.
inline bool PutNumberFieldPadded(FEED_RECORD* record, int index, std::string_view field, bool large) {
    if (!NumberFieldSlot(field, large, record->SlotAt(index))) return false;
    NumberFieldNumbers(field, large, index, &record->numbers);
    return true;
}
// The same into any record, from any field.
bool PutNumberField(FEED_RECORD* record, int index, std::string_view field, bool large);

// Text of digit pairs: each byte gives two decimal digits, tens first.
void DigitPairs(const uint8_t* bytes, int count, char* digits);

int NewsTitleLayout(const uint8_t* field, int length, FEED_RECORD* record);
int NewsInfoLayout(const uint8_t* field, int length, FEED_RECORD* record);
// After the code: text id, line number and text.
int GoodsTextLayout(const uint8_t* field, int length, FEED_RECORD* record);
int BulletinLayout(const uint8_t* field, int length, FEED_RECORD* record);
// After the code: the data-info byte and the data.
int TeletextLayout(const uint8_t* field, int length, FEED_RECORD* record);
int ServerTimeLayout(const uint8_t* field, int length, int twoDigitValue, FEED_RECORD* record);
int NoticeLayout(const uint8_t* field, int length, FEED_RECORD* record);
// Text slots of the given widths, one after another.
int FixedTextSlots(const uint8_t* field, int length, std::initializer_list<int> widths, FEED_RECORD* record);
int CardLayout(std::string_view marker, const uint8_t* field, int length, FEED_RECORD* record);
// The first `leading` bytes from byte 5 - leading on, the rest from byte 5.
int LeadingBytesLayout(const uint8_t* field, int length, int leading, FEED_RECORD* record);
