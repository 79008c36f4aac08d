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
