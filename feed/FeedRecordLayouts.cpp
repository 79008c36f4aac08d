/*
 * Lays the payload fields of decoded packets out in the fixed 100 bytes of a FEED_RECORD. The
 * layout functions check the lengths first, then copy through the slot and text helpers, and
 * return 1 or a negative decode value; on such a failure they have written nothing. They do not
 * clear the record: variable texts get no closing zero of their own, so the caller must hand in a
 * record whose bytes are already zero. Number slots also carry parsed numbers beside the text, and
 * the two must be kept in step.
 */
#include "feed/FeedRecordLayouts.h"

#include <cstdio>
#include <cstring>

#include "common/FieldText.h"

namespace {

constexpr int kMaxSlotText = FEED_RECORD::kSlotSize - 1;
constexpr int kLastRecordByte = FEED_RECORD::kSize - 1;  // stays zero: it ends every text
// One above 999, the highest part three digits can give, so it cannot collide with a numbered
// part.
constexpr uint16_t kLastPart = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool PutTextAt(FEED_RECORD* record, int at, const uint8_t* bytes, int length) {
    // A negative length must be refused here, because memcpy would take it as a huge size. Length
    // 0 is accepted and copies nothing.
    if (length < 0 || at + length > kLastRecordByte) return false;
    std::memcpy(record->bytes + at, bytes, length);
    return true;
}

// Three digits as a number; "END" in any case is the last part.
int PartNumber(const uint8_t* text, bool endAllowed) {
    if (endAllowed) {
        // Clearing bit 0x20 turns lower-case letters into upper case; digits become control
        // characters and so cannot match "END".
        const char upper[3] = {static_cast<char>(text[0] & ~0x20), static_cast<char>(text[1] & ~0x20),
                               static_cast<char>(text[2] & ~0x20)};
        if (std::memcmp(upper, "END", 3) == 0) return kLastPart;
    }
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        if (!IsDigit(static_cast<char>(text[i]))) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool PutSlot(FEED_RECORD* record, int index, std::string_view text) {
    if (index < 0 || index >= FEED_RECORD::kMaxSlots || text.size() > kMaxSlotText) return false;
    char* slot = reinterpret_cast<char*>(record->bytes) + FEED_RECORD::kSlotsAt + FEED_RECORD::kSlotSize * index;
    // The whole slot is cleared so that no tail of a longer earlier text remains and the tenth
    // byte stays zero.
    std::memset(slot, 0, FEED_RECORD::kSlotSize);
    std::memcpy(slot, text.data(), text.size());
    // Numbers kept for the earlier text no longer match, so the slot's known bit is dropped and
    // readers go back to the text.
    record->numbers.known &= static_cast<uint8_t>(~(1u << index));
    return true;
}

bool PutNumberField(FEED_RECORD* record, int index, std::string_view field, bool large) {
    constexpr int kMaxField = 19;
    char slotText[FEED_RECORD::kSlotSize] = {};
    char padded[kMaxField + 8] = {};
    // The order matters: the index and size are checked before anything is written, and PutSlot
    // clears the known bit, so the numbers can only be filled in after it.
    if (index < 0 || index >= FEED_RECORD::kMaxSlots || field.size() > kMaxField ||
        !NumberFieldSlot(field, large, slotText) || !PutSlot(record, index, slotText))
        return false;
    // The copy gives the number parser at least eight readable zero bytes behind the field, which
    // the caller's view need not have.
    std::memcpy(padded, field.data(), field.size());
    NumberFieldNumbers({padded, field.size()}, large, index, &record->numbers);
    return true;
}

bool PutTextSlot(FEED_RECORD* record, int index, std::string_view text) {
    // The text-slot form holds nine slots, one more than the number form, because it starts at
    // byte 5: 5 + 9 * 10 = 95 still fits. Longer texts are refused, not cut.
    if (index < 0 || index >= FEED_RECORD::kMaxSlots + 1 || text.size() > kMaxSlotText) return false;
    char* slot =
        reinterpret_cast<char*>(record->bytes) + FEED_RECORD::kTextSlotsAt + FEED_RECORD::kSlotSize * index;
    std::memset(slot, 0, FEED_RECORD::kSlotSize);
    std::memcpy(slot, text.data(), text.size());
    return true;
}

void DigitPairs(const uint8_t* bytes, int count, char* digits) {
    for (int i = 0; i < count; ++i) {
        // The remainder keeps both characters digits whatever the byte is: 7 gives "07" and 123
        // gives "23". No closing zero is added.
        const int value = bytes[i] % 100;
        digits[2 * i] = static_cast<char>('0' + value / 10);
        digits[2 * i + 1] = static_cast<char>('0' + value % 10);
    }
}

int NewsTitleLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 7) return kDecodeFieldMissing;
    const int part = PartNumber(field + 4, true);
    const int titleLength = length - 7;
    // The 80-byte limit ends the title at byte 91 at the latest, so the PutTextAt below cannot
    // fail and its result is not needed.
    if (part < 0 || titleLength > 80) return kDecodeSchemeFailed;
    record->SetWord(3, static_cast<uint16_t>(field[0] | field[1] << 8));
    record->SetWord(5, static_cast<uint16_t>(part));
    record->bytes[7] = static_cast<uint8_t>(field[2] - 'A');
    record->bytes[8] = static_cast<uint8_t>(field[3] - 'A');
    record->SetWord(10, static_cast<uint16_t>(titleLength));
    PutTextAt(record, 12, field + 7, titleLength);
    return 1;
}

int NewsInfoLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 4) return kDecodeFieldMissing;
    const char digit = static_cast<char>(field[3]);
    // The digit is the length of the inner text, whose place is bytes 7 to 13; more than seven
    // would run into the length word at 14.
    if (digit < '0' || digit > '7') return kDecodeSchemeFailed;
    const int inner = digit - '0';
    if (length < 4 + inner) return kDecodeFieldMissing;
    // With length 12 and digit '3', the inner text is field bytes 4 to 6 and the rest is the five
    // bytes from 7.
    const int restLength = length - 4 - inner;
    if (!PutTextAt(record, 16, field + 4 + inner, restLength)) return kDecodeSchemeFailed;
    record->SetWord(3, static_cast<uint16_t>(field[0] | field[1] << 8));
    record->bytes[5] = field[2];
    record->bytes[6] = field[3];
    std::memcpy(record->bytes + 7, field + 4, inner);
    record->SetWord(14, static_cast<uint16_t>(restLength));
    return 1;
}

int GoodsTextLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 5) return kDecodeFieldMissing;
    const int line = PartNumber(field + 2, false);
    if (line < 0) return kDecodeSchemeFailed;
    const int textLength = length - 5;
    // Copied before the words are set, so a text too long for the record leaves it untouched.
    if (!PutTextAt(record, 18, field + 5, textLength)) return kDecodeSchemeFailed;
    record->SetWord(12, static_cast<uint16_t>(field[0] | field[1] << 8));
    record->SetWord(14, static_cast<uint16_t>(line));
    record->SetWord(16, static_cast<uint16_t>(textLength));
    return 1;
}

int BulletinLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 15) return kDecodeFieldMissing;
    const int textLength = length - 15;
    // The places adjoin without a gap: text in bytes 5 to 84, twelve bytes from 85, two from 97. A
    // longer text would run into the twelve bytes.
    if (textLength > 80) return kDecodeSchemeFailed;
    record->bytes[3] = field[0];
    std::memcpy(record->bytes + 85, field + 1, 12);
    std::memcpy(record->bytes + 97, field + 13, 2);
    std::memcpy(record->bytes + 5, field + 15, textLength);
    return 1;
}

int TeletextLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 1) return kDecodeFieldMissing;
    const int count = length - 1;
    if (!PutTextAt(record, 14, field + 1, count)) return kDecodeSchemeFailed;
    record->bytes[FEED_RECORD::kPresenceAt] = field[0];
    // Here the slot count byte holds the number of text bytes, at most 85, not a number of slots.
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(count);
    return 1;
}

int ServerTimeLayout(const uint8_t* field, int length, int twoDigitValue, FEED_RECORD* record) {
    if (length < 6) return kDecodeDigitPairsFailed;
    char digits[12];
    DigitPairs(field, 6, digits);
    char value[16];
    std::snprintf(value, sizeof value, "%02d", twoDigitValue);
    // At least two digits, so 5 gives "05"; the cut to nine characters matters because PutTextSlot
    // refuses a longer text.
    PutTextSlot(record, 0, std::string_view(value).substr(0, kMaxSlotText));
    // Six bytes make twelve digits: the first four pairs go to slot 1, the last two to slot 2.
    PutTextSlot(record, 1, std::string_view(digits, 8));
    PutTextSlot(record, 2, std::string_view(digits + 8, 4));
    record->bytes[FEED_RECORD::kTextSlotCountAt] = 3;
    return 1;
}

namespace {

std::string_view TextOf(const uint8_t* bytes, int width) {
    return FixedFieldText(reinterpret_cast<const char*>(bytes), static_cast<size_t>(width));
}

}  // namespace

int NoticeLayout(const uint8_t* field, int length, FEED_RECORD* record) {
    constexpr int kTargetWidth = 8;
    constexpr int kPieceWidth = 9;
    // Nine text slots less the two for the target and the "N" leave seven pieces, so a field may
    // be up to 8 + 7 * 9 = 71 bytes long.
    constexpr int kMaxPieces = FEED_RECORD::kMaxSlots + 1 - 2;
    if (length < kTargetWidth) return kDecodeFieldMissing;
    // Rounds up so that a short last piece gets its own slot: length 30 leaves 22 bytes, giving
    // pieces of 9, 9 and 4. Length 8 gives none, and the slot count is then 2.
    const int pieces = (length - kTargetWidth + kPieceWidth - 1) / kPieceWidth;
    if (pieces > kMaxPieces) return kDecodeSchemeFailed;
    PutTextSlot(record, 0, TextOf(field, kTargetWidth));
    PutTextSlot(record, 1, "N");
    for (int i = 0; i < pieces; ++i) {
        const int at = kTargetWidth + i * kPieceWidth;
        const int width = length - at < kPieceWidth ? length - at : kPieceWidth;
        PutTextSlot(record, 2 + i, TextOf(field + at, width));
    }
    record->bytes[FEED_RECORD::kTextSlotCountAt] = static_cast<uint8_t>(2 + pieces);
    return 1;
}

// The result of PutTextSlot is not looked at, so callers must pass at most nine widths, none above
// nine. Field bytes beyond the sum of the widths are ignored.
int FixedTextSlots(const uint8_t* field, int length, std::initializer_list<int> widths, FEED_RECORD* record) {
    int needed = 0;
    for (int width : widths) needed += width;
    if (length < needed) return kDecodeFieldMissing;
    int at = 0;
    int index = 0;
    for (int width : widths) {
        PutTextSlot(record, index++, TextOf(field + at, width));
        at += width;
    }
    record->bytes[FEED_RECORD::kTextSlotCountAt] = static_cast<uint8_t>(index);
    return 1;
}

int CardLayout(std::string_view marker, const uint8_t* field, int length, FEED_RECORD* record) {
    if (length < 16) return kDecodeFieldMissing;
    PutTextSlot(record, 0, marker.substr(0, kMaxSlotText));
    PutTextSlot(record, 1, TextOf(field, 8));
    PutTextSlot(record, 2, TextOf(field + 8, 8));
    PutTextSlot(record, 3, "**");
    record->bytes[FEED_RECORD::kTextSlotCountAt] = 4;
    return 1;
}

int LeadingBytesLayout(const uint8_t* field, int length, int leading, FEED_RECORD* record) {
    if (length < leading) return kDecodeFieldMissing;
    if (!PutTextAt(record, 5, field + leading, length - leading)) return kDecodeSchemeFailed;
    // The leading bytes end just before the text at byte 5: two of them go to bytes 3 and 4. More
    // than two would overwrite the flag and letters at the record's start.
    std::memcpy(record->bytes + 5 - leading, field, leading);
    return 1;
}
