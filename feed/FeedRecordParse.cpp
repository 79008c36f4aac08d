/*
 * Turns one packet of the Record encoding into a FEED_RECORD. FeedRecordParse checks the raw
 * packet, unscrambles a local copy, clears the record and hands the payload to ParseLetter, which
 * picks a layout by the packet's letter. Letters in kPriceLetters share one path, a packed code
 * followed by length-prefixed digit text; the rest go through a switch. FeedRecordDecoderInit has
 * to run first, since the parser tests its mark and the server time layout gets its value.
 */
#include <cstring>
#include <string_view>
#include <utility>

#include "feed/ConverterUtilities.h"
#include "feed/FeedDecoderState.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/FeedPacketScheme.h"
#include "feed/FeedRecordLayouts.h"

namespace {

constexpr int kNotInitialised = -10;
constexpr int kPayloadAt = 4;
constexpr int kCodeBytes = PackedCodeBytes(6);
constexpr int kCodeAndSourceBytes = PackedCodeBytes(10);
constexpr int kMaxFieldCharacters = 19;

struct RecordPriceLetter {
    char letter;
    uint8_t fields;  // which fields the packet carries, as presence bits
    FieldBits large;
    char typeLetter;
    int result;
};

// Bit 7 is field 1, so 'q' with fields 0xF0 and large 0x50 carries fields 1 to 4, of which 2 and 4
// are large: 12345678 there becomes the slot text 7123456.
constexpr RecordPriceLetter kPriceLetters[] = {
    {'B', 0xE0, 0x00, 'O', 4}, {'o', 0x80, 0x00, 'H', 6}, {'p', 0xF0, 0x00, 'j', 4},
    {'q', 0xF0, 0x50, 'i', 4}, {'r', 0xFF, 0x55, 'o', 4}, {'s', 0xFF, 0x55, 'Q', 4},
    {'t', 0xC0, 0xC0, 'l', 4}, {'u', 0xC0, 0x00, 'k', 4}, {'w', 0xF8, 0x38, 'V', 4},
};

// The digit text of the payload from `from` on: two length digits and the
// characters of each field the letter carries; length 00 is an absent field.
int DigitTextFields(const uint8_t* bytes, int length, int from, uint8_t fields, FieldBits large, int firstSlot,
                    FEED_RECORD* record, uint8_t* presence) {
    char text[2 * kPacketBufferSize];
    int textLength = 0;
    for (int i = from; i < length; ++i) {
        bool ended = false;
        for (const int nibble : {bytes[i] >> 4, bytes[i] & 0x0F}) {
            const int c = RecordNibbleCharacter(nibble);
            if (c < 0) return kDecodeSchemeFailed;
            // A zero character ends the text even between the two halves of a byte, so the text
            // can have an odd length.
            if (c == 0) {
                ended = true;
                break;
            }
            text[textLength++] = static_cast<char>(c);
        }
        if (ended) break;
    }
    const std::string_view all(text, textLength);
    size_t at = 0;
    int slot = firstSlot;
    *presence = 0;
    // With fields 0xE0, firstSlot 0 and the text 03123000245, field 1 is 123, field 2 is absent
    // and field 3 is 45. They take slots 0 and 1 without a gap and presence becomes 0xA0, so a
    // reader needs the presence bits to tell which field a slot holds.
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t mask = static_cast<uint8_t>(1 << bit);
        if ((fields & mask) == 0) continue;
        // An absent field still needs its 00, so a text that stops early is an error and not a row
        // of empty fields.
        if (at + 2 > all.size() || all[at] < '0' || all[at] > '9' || all[at + 1] < '0' || all[at + 1] > '9')
            return kDecodeFieldMissing;
        const size_t fieldLength = static_cast<size_t>((all[at] - '0') * 10 + all[at + 1] - '0');
        at += 2;
        if (fieldLength == 0) continue;
        if (fieldLength > kMaxFieldCharacters || at + fieldLength > all.size()) return kDecodeSchemeFailed;
        if (slot >= FEED_RECORD::kMaxSlots || !PutNumberField(record, slot, all.substr(at, fieldLength), (large & mask) != 0))
            return kDecodeSchemeFailed;
        ++slot;
        *presence |= mask;
        at += fieldLength;
    }
    if (at != all.size()) return kDecodeSchemeFailed;
    // The next free slot also counts those before firstSlot, so it serves as the record's slot
    // count.
    return slot;
}

bool TakeCode(const uint8_t* bytes, int length, FEED_RECORD* record) {
    char code[6];
    if (length < kCodeBytes || !UnpackCode(bytes, 6, code)) return false;
    PutCode(record, code);
    return true;
}

int ParsePrice(const RecordPriceLetter& price, const uint8_t* bytes, int length, FEED_RECORD* record) {
    if (!TakeCode(bytes, length, record)) return kDecodePackedCodeFailed;
    uint8_t presence;
    const int slots = DigitTextFields(bytes, length, kCodeBytes, price.fields, price.large, 0, record, &presence);
    if (slots < 0) return slots;
    // A 't' without its first field becomes type 'm': the text 0003123 gives presence 0x40 and
    // puts field 2 in slot 0.
    record->bytes[1] = static_cast<uint8_t>(price.letter == 't' && (presence & 0x80) == 0 ? 'm' : price.typeLetter);
    record->bytes[FEED_RECORD::kPresenceAt] = presence;
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(slots);
    return price.result;
}

// Ten characters unpack to the code and a four-character text for slot 0; one raw byte and a
// single digit-text field for slot 1 follow. The slot count is 2, or 1 when that field has length
// 00. The raw byte becomes the record's presence byte, and the bits from DigitTextFields are
// dropped.
int ParsePriceSource(const uint8_t* bytes, int length, FEED_RECORD* record) {
    char codeAndSource[10];
    if (length < kCodeAndSourceBytes + 1 || !UnpackCode(bytes, 10, codeAndSource)) return kDecodePackedCodeFailed;
    PutCode(record, codeAndSource);
    PutSlot(record, 0, std::string_view(codeAndSource + 6, 4));
    uint8_t presence;
    const int slots = DigitTextFields(bytes, length, kCodeAndSourceBytes + 1, 0x80, 0, 1, record, &presence);
    if (slots < 0) return slots;
    record->bytes[1] = 'P';
    record->bytes[FEED_RECORD::kPresenceAt] = bytes[kCodeAndSourceBytes];
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(slots);
    return 4;
}

// The type is set only once the layout has succeeded; a failure code passes through unchanged.
int Produced(int layoutResult, char typeLetter, int typeResult, FEED_RECORD* record) {
    if (layoutResult < 0) return layoutResult;
    record->bytes[1] = static_cast<uint8_t>(typeLetter);
    return typeResult;
}

int ParseLetter(char letter, const uint8_t* bytes, int length, FEED_RECORD* record) {
    for (const RecordPriceLetter& price : kPriceLetters)
        if (price.letter == letter) return ParsePrice(price, bytes, length, record);
    switch (letter) {
    case 'x': return ParsePriceSource(bytes, length, record);
    case 'v':
        if (!TakeCode(bytes, length, record)) return kDecodePackedCodeFailed;
        return Produced(1, 'r', 4, record);
    case 'T':
        if (!TakeCode(bytes, length, record)) return kDecodePackedCodeFailed;
        return Produced(TeletextLayout(bytes + kCodeBytes, length - kCodeBytes, record), 'T', 4, record);
    case 'i':
        if (!TakeCode(bytes, length, record)) return kDecodePackedCodeFailed;
        return Produced(GoodsTextLayout(bytes + kCodeBytes, length - kCodeBytes, record), '~', 3, record);
    case 'h': return Produced(NewsTitleLayout(bytes, length, record), 'e', 2, record);
    case 'e': return Produced(NewsInfoLayout(bytes, length, record), 'N', 2, record);
    case 'j': return Produced(BulletinLayout(bytes, length, record), 'A', 3, record);
    case 'a': return Produced(ServerTimeLayout(bytes, length, g_RecordDecoderState.twoDigitValue, record), 'd', 1, record);
    case 'k': return Produced(FixedTextSlots(bytes, length, {4, 6, 8, 1, 4, 1}, record), 'a', 1, record);
    case 'l': return Produced(FixedTextSlots(bytes, length, {4, 6}, record), 'b', 1, record);
    case 'b': {
        if (length < 8) return kDecodeFieldMissing;
        // The marker may fill all eight bytes without a zero, hence the bounded scan.
        const std::string_view marker(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), 8));
        return Produced(CardLayout(marker, bytes + 8, length - 8, record), marker == "TVCARD" ? 'W' : 'w', 1, record);
    }
    case 'c': {
        const int result = NoticeLayout(bytes, length, record);
        // Has to be read after NoticeLayout has run, as the type depends on the text in slot 0; if
        // the layout failed, Produced ignores it.
        const char first = record->TextSlot(0)[0];
        return Produced(result, first == '*' ? 'C' : first == 0 ? 'v' : 'u', 1, record);
    }
    case '1':
        // The data starts at byte 5, so this limit leaves at least the record's last byte
        // unwritten.
        if (length > FEED_RECORD::kSize - 6) return kDecodeSchemeFailed;
        std::memcpy(record->bytes + 5, bytes, length);
        record->bytes[4] = static_cast<uint8_t>(length);
        return Produced(1, 'K', 1, record);
    case '2': return Produced(LeadingBytesLayout(bytes, length, 2, record), 'S', 1, record);
    case '3': return Produced(LeadingBytesLayout(bytes, length, 1, record), 'B', 1, record);
    case 'd': return Produced(LeadingBytesLayout(bytes, length, 1, record), 'I', 1, record);
    case 'g': return Produced(LeadingBytesLayout(bytes, length, 1, record), 'F', 1, record);
    default: return kDecodeUnknownLetter;
    }
}

}  // namespace

// Without the mark, FeedRecordParse puts twoDigitValue back to -1 and refuses the packet.
void FeedRecordDecoderInit(int16_t twoDigitValue) {
    g_RecordDecoderState.twoDigitValue = twoDigitValue;
    g_RecordDecoderState.mark = FeedDecoderState::kInitialisedMark;
}

// A packet refused before Clear leaves the record as it was, while one refused by ParseLetter may
// leave it partly filled, so use the contents only when the result is positive. Result -1 means a
// failed check byte or an unknown letter; only the former raises failedChecks.
int FeedRecordParse(const uint8_t* packet, int length, FEED_RECORD* record) {
    CountFeedPacket();
    if (length < 5) return 0;
    if (length > kPacketBufferSize) return kDecodeSchemeFailed;
    const uint8_t control = packet[length - 2];
    if (EncodingOf(control) != PacketEncoding::Record) return -2;
    if (RecordCheckByte(packet, length) != packet[1]) {
        g_FeedPacketCounters.failedChecks.fetch_add(1, std::memory_order_relaxed);
        return -1;
    }
    if (!g_RecordDecoderState.IsInitialised()) {
        g_RecordDecoderState.twoDigitValue = -1;
        return kNotInitialised;
    }
    const PacketScrambling s = RecordScramblingOf(control);
    uint8_t copy[kPacketBufferSize];
    std::memcpy(copy, packet, length);
    // In a 20-byte packet this covers bytes 2 to 17; the control byte at 18 stays in place, which
    // is why it could be read beforehand.
    RotateBytes(packet + 2, copy + 2, length - 4, s.rotateDirection, s.rotateCount);
    // The swap must come before the transform is undone: that step starts at byte 4, so the letter
    // is taken as it stands, while a byte swapped into the payload is still converted.
    std::swap(copy[3], copy[RecordHidingPosition(control, length)]);
    // 20 bytes give a payload of 14, bytes 4 to 17; the shortest packet accepted, 5 bytes, would
    // give -1 and counts as empty.
    const int payloadLength = length - 6 > 0 ? length - 6 : 0;
    uint8_t* payload = copy + kPayloadAt;
    for (int i = 0; i < payloadLength; ++i) payload[i] = RecordUntransform(s.transformVariant, payload[i]);
    record->Clear();
    const char letter = static_cast<char>(copy[3]);
    const int result = ParseLetter(letter, payload, payloadLength, record);
    if (result <= 0) return result;
    record->bytes[0] = static_cast<uint8_t>(letter);
    record->bytes[2] = copy[2];
    return result;
}
