#include "feed/FeedPacketDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string_view>

#include "feed/ConverterUtilities.h"
#include "feed/FeedDecoderState.h"
#include "feed/FeedPacketScheme.h"
#include "feed/FeedRecordLayouts.h"

FeedPacketCounters g_FeedPacketCounters;

namespace {

constexpr int kNotInitialised = -10;
constexpr int kPayloadAt = 5;
constexpr int kMaxNumberFields = 8;
constexpr int kMaxFieldCharacters = 19;

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }
bool IsLetterOrDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The payload of an unscrambled quote packet.
struct QuotePayload {
    const uint8_t* bytes;
    int length;
    PacketScrambling scrambling;
};

// From `bytes` on; `previous` is the byte before them (0 at the payload's start).
template <int Variant>
void DeltaDecodeAs(const uint8_t* bytes, int count, uint8_t key, uint8_t* out, uint8_t previous) {
    for (int i = 0; i < count; ++i) {
        out[i] = DeltaCombine(Variant, key, static_cast<uint8_t>(bytes[i] - previous));
        previous = bytes[i];
    }
}

// The payload's bytes `from` to `from + count`.
// NOTE: the variant chosen once a field, not once a byte.
void DeltaDecode(const QuotePayload& payload, int count, uint8_t* out, int from = 0) {
    const PacketScrambling& s = payload.scrambling;
    const uint8_t* bytes = payload.bytes + from;
    const uint8_t previous = from == 0 ? 0 : bytes[-1];
    switch (s.deltaVariant & 3) {
    case 0: DeltaDecodeAs<0>(bytes, count, s.deltaKey, out, previous); break;
    case 1: DeltaDecodeAs<1>(bytes, count, s.deltaKey, out, previous); break;
    case 2: DeltaDecodeAs<2>(bytes, count, s.deltaKey, out, previous); break;
    default: DeltaDecodeAs<3>(bytes, count, s.deltaKey, out, previous);
    }
}

// Bytewise sums and differences of two words, no carry between bytes.
constexpr uint64_t kByteHighBits = 0x8080808080808080ull;
uint64_t BytesPlus(uint64_t a, uint64_t b) {
    return ((a & ~kByteHighBits) + (b & ~kByteHighBits)) ^ ((a ^ b) & kByteHighBits);
}
uint64_t BytesMinus(uint64_t a, uint64_t b) {
    return ((a | kByteHighBits) - (b & ~kByteHighBits)) ^ ((a ^ ~b) & kByteHighBits);
}

// The code, the payload's first six bytes, decoded in its place in the record.
// NOTE: in place: a copy would read back, in wider moves, bytes just stored
// one at a time, and wait for each store.
void DecodeCode(const QuotePayload& payload, FEED_RECORD* record) {
    // NOTE: the six bytes in one word: each byte less the one before it
    // (0 before the first), combined with the key bytewise. The payload lies
    // in the packet buffer, so its eight bytes from the start are readable.
    static_assert(FEED_RECORD::kCodeLength == 6);
    const PacketScrambling& s = payload.scrambling;
    uint64_t word;
    std::memcpy(&word, payload.bytes, sizeof word);
    const uint64_t difference = BytesMinus(word, word << 8);
    const uint64_t key = 0x0101010101010101ull * s.deltaKey;
    uint64_t code;
    switch (s.deltaVariant & 3) {
    case 0: code = difference ^ key; break;
    case 1: code = BytesPlus(difference, key); break;
    case 2: code = BytesMinus(difference, key); break;
    default: code = ~difference ^ key;
    }
    // The six bytes and the code's zero.
    code &= 0x0000FFFFFFFFFFFFull;
    std::memcpy(record->bytes + FEED_RECORD::kCodeAt, &code, FEED_RECORD::kCodeLength + 1);
}

// A nibble text's buffer: two characters a byte of the packet, and zeros behind them.
constexpr int kTextPadding = 8;
constexpr int kTextBufferSize = 2 * kPacketBufferSize + kTextPadding;

// The nibble text from byte `from` of the payload, up to a zero nibble, in
// a buffer of kTextBufferSize.
bool NibbleText(const QuotePayload& payload, int from, char* text, int* length) {
    // Locals, so that the writes to `text` cannot make the loop reload them.
    const char* const alphabet = QuoteNibbleAlphabet(payload.scrambling.alphabetOffset);
    const uint8_t* const bytes = payload.bytes;
    const int end = payload.length;
    int n = 0;
    for (int i = from; i < end; ++i) {
        const uint8_t byte = bytes[i];
        if ((byte >> 4) == 0) break;
        const char high = alphabet[byte >> 4];
        if (high == 0) return false;
        text[n++] = high;
        if ((byte & 0x0F) == 0) break;
        const char low = alphabet[byte & 0x0F];
        if (low == 0) return false;
        text[n++] = low;
    }
    // Zeros behind the text, for the number fields' eight-byte reads.
    std::memset(text + n, 0, kTextPadding);
    *length = n;
    return true;
}

// Where the next 'E' from `at` on is in a nibble text, or its end; eight
// characters a step, the text being followed by kTextPadding zeros.
size_t NextE(std::string_view text, size_t at) {
    constexpr uint64_t kEs = 0x4545454545454545ull;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    for (; at < text.size(); at += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, text.data() + at, sizeof chunk);
        const uint64_t zeroIfE = chunk ^ kEs;
        // The lowest high bit marks the first 'E' exactly.
        const uint64_t marks = (zeroIfE - kOnes) & ~zeroIfE & (kOnes << 7);
        if (marks != 0) return std::min(text.size(), at + static_cast<size_t>(std::countr_zero(marks) / 8));
    }
    return text.size();
}

// Number fields "E<index><characters>" ended by "E0", into slots from
// `firstSlot` on. The slot count with the presence bits, or a failure; `end`
// is where the text goes on after the "E0".
int NumberFields(std::string_view text, FieldBits large, int firstSlot, FEED_RECORD* record, uint8_t* presence,
                 size_t* end) {
    size_t at = 0;
    int slot = firstSlot;
    int lastIndex = 0;
    *presence = 0;
    for (;;) {
        if (at + 2 > text.size() || text[at] != 'E') return kDecodeSchemeFailed;
        const char indexDigit = text[at + 1];
        at += 2;
        if (indexDigit == '0') break;
        const int index = indexDigit - '0';
        if (index <= lastIndex || index > kMaxNumberFields) return kDecodeSchemeFailed;
        // NOTE: no check of the characters: the nibble alphabet holds only
        // number characters and 'E'.
        const size_t fieldEnd = NextE(text, at);
        const std::string_view field = text.substr(at, fieldEnd - at);
        if (field.size() > kMaxFieldCharacters) return kDecodeSchemeFailed;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (index - 1));
        if (slot >= FEED_RECORD::kMaxSlots) return kDecodeSchemeFailed;
        // NOTE: straight into the slot: the record was cleared, and a slot text
        // is at most the slot's nine characters and its zero.
        if (!PutNumberFieldPadded(record, slot++, field, (large & bit) != 0)) return kDecodeSchemeFailed;
        *presence |= bit;
        lastIndex = index;
        at = fieldEnd;
    }
    *end = at;
    return slot;
}

struct PriceType {
    char type;
    char letter;
    FieldBits large;
    int presenceShift;
    char typeLetter;  // the record's type letter when it is not the packet's
    int result;
};

constexpr PriceType kPriceTypes[] = {
    {'H', 'o', 0x00, 0, 0, 6},   {'Q', 's', 0x55, 0, 0, 4},   {'V', 'w', 0x38, 0, 0, 4},
    {'i', 'q', 0x50, 0, 0, 4},   {'j', 'p', 0x00, 0, 0, 4},   {'k', 'u', 0x00, 0, 0, 4},
    {'l', 't', 0x80, 0, 0, 4},   {'m', 't', 0x80, 1, 0, 4},   {'n', 'r', 0x40, 2, 'o', 4},
    {'o', 'r', 0x55, 0, 0, 4},   {'p', 'r', 0x40, 4, 'o', 4}, {'q', 'r', 0x40, 6, 'o', 4},
};

// The row of each type letter in kPriceTypes, counted from 1; 0 for none.
struct PriceTypeRows {
    uint8_t byType[256] = {};
    constexpr PriceTypeRows() {
        for (size_t row = std::size(kPriceTypes); row > 0; --row)
            byType[static_cast<uint8_t>(kPriceTypes[row - 1].type)] = static_cast<uint8_t>(row);
    }
};
constexpr PriceTypeRows kPriceTypeRows;

const PriceType* FindPriceType(char type) {
    const uint8_t row = kPriceTypeRows.byType[static_cast<uint8_t>(type)];
    return row == 0 ? nullptr : &kPriceTypes[row - 1];
}

int DecodePrice(const PriceType& price, const QuotePayload& payload, FEED_RECORD* record) {
    if (payload.length < 6) return kDecodeFieldMissing;
    DecodeCode(payload, record);
    char text[kTextBufferSize];
    int length;
    if (!NibbleText(payload, 6, text, &length)) return kDecodeSchemeFailed;
    uint8_t presence;
    size_t end;
    const int slots = NumberFields({text, static_cast<size_t>(length)}, price.large, 0, record, &presence, &end);
    if (slots < 0) return slots;
    record->bytes[0] = static_cast<uint8_t>(price.letter);
    record->bytes[FEED_RECORD::kPresenceAt] = static_cast<uint8_t>(presence >> price.presenceShift);
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(slots);
    return price.result;
}

// 'g' and 'h': a trade. 'g' carries a four-character source slot first.
int DecodeNewPrice(char type, const QuotePayload& payload, FEED_RECORD* record) {
    const int deltaLength = type == 'g' ? 10 : 6;
    if (payload.length < deltaLength) return kDecodeFieldMissing;
    DecodeCode(payload, record);
    int firstSlot = 0;
    if (type == 'g') {
        uint8_t source[4];
        DeltaDecode(payload, 4, source, 6);
        bool plain = true;
        for (uint8_t c : source) plain = plain && IsLetterOrDigit(c);
        PutSlot(record, 0, plain ? std::string_view(reinterpret_cast<const char*>(source), 4) : "    ");
        firstSlot = 1;
    }
    char text[kTextBufferSize];
    int length;
    if (!NibbleText(payload, deltaLength, text, &length)) return kDecodeSchemeFailed;
    const std::string_view fields(text, length);
    uint8_t presence;
    size_t end;
    int slots = NumberFields(fields, 0x3C, firstSlot, record, &presence, &end);
    if (slots < 0) return slots;
    if (fields.size() - end >= 6) {
        if (!PutSlot(record, slots, fields.substr(end, 6))) return kDecodeSchemeFailed;
        ++slots;
    }
    record->bytes[0] = static_cast<uint8_t>(type == 'g' ? 'm' : 'n');
    record->bytes[FEED_RECORD::kPresenceAt] = presence;
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(slots);
    return 5;
}

// 'P': code, source slot and field letter, then the price.
int DecodePriceSource(const QuotePayload& payload, FEED_RECORD* record) {
    if (payload.length < 11) return kDecodeFieldMissing;
    uint8_t field[11];
    DeltaDecode(payload, 11, field);
    PutCode(record, reinterpret_cast<const char*>(field));
    PutSlot(record, 0, {reinterpret_cast<const char*>(field + 6), strnlen(reinterpret_cast<const char*>(field + 6), 4)});
    char text[kTextBufferSize];
    int length;
    if (!NibbleText(payload, 11, text, &length)) return kDecodeSchemeFailed;
    uint8_t presence;
    size_t end;
    const int slots = NumberFields({text, static_cast<size_t>(length)}, 0, 1, record, &presence, &end);
    if (slots < 0) return slots;
    record->bytes[0] = 'x';
    record->bytes[FEED_RECORD::kPresenceAt] = field[10];
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(slots);
    return 4;
}

// 's', 't', 'y': a day-bar correction or a deletion of history.
int DecodeHistoryChange(char type, const QuotePayload& payload, FEED_RECORD* record) {
    if (payload.length < 13) return kDecodeFieldMissing;
    uint8_t field[13];
    DeltaDecode(payload, 13, field);
    PutCode(record, reinterpret_cast<const char*>(field));
    static constexpr char kPeriods[] = {'D', 'W', 'M', 'm', '4'};
    static constexpr int kDateDigits[] = {8, 8, 6, 12, 8};
    int period = -1;
    for (int i = 0; i < 5; ++i)
        if (field[6] == kPeriods[i]) period = i;
    if (period < 0) return kDecodeBadSubKind;
    char digits[12];
    DigitPairs(field + 7, 6, digits);
    const std::string_view date(digits, kDateDigits[period]);
    const char periodCode[2] = {static_cast<char>('0' + period), 0};
    record->bytes[FEED_RECORD::kPresenceAt] = static_cast<uint8_t>(periodCode[0]);
    if (type == 't') {
        if (!PutSlot(record, 1, date)) return kDecodeSchemeFailed;
        PutSlot(record, 0, periodCode);
        record->bytes[0] = 'z';
        record->bytes[FEED_RECORD::kSlotCountAt] = 2;
        return 1;
    }
    if (!PutSlot(record, 0, date)) return kDecodeSchemeFailed;
    char text[kTextBufferSize];
    int length;
    if (!NibbleText(payload, 13, text, &length)) return kDecodeSchemeFailed;
    // Sequential fields, each ended by 'E'; from the fifth on they are large.
    const int maxFields = period == 4 ? 7 : 6;
    int fields = 0;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] != 'E') continue;
        const std::string_view value(text + start, i - start);
        if (fields == maxFields || value.size() > kMaxFieldCharacters) return kDecodeSchemeFailed;
        for (char c : value)
            if (!IsNumberCharacter(c)) return kDecodeSchemeFailed;
        if (!PutNumberField(record, 1 + fields, value, fields >= 4)) return kDecodeSchemeFailed;
        ++fields;
        start = i + 1;
    }
    if (start != length) return kDecodeSchemeFailed;
    record->bytes[0] = 'y';
    record->bytes[FEED_RECORD::kSlotCountAt] = static_cast<uint8_t>(1 + fields);
    return 1;
}

// A layout's failure, or the decoder's result for the type.
int Produced(int layoutResult, int typeResult) { return layoutResult < 0 ? layoutResult : typeResult; }

// The types whose whole payload is one delta field laid out as in both encodings.
int DecodeWholeField(char type, const QuotePayload& payload, FEED_RECORD* record) {
    uint8_t field[kPacketBufferSize];
    const int length = payload.length;
    DeltaDecode(payload, length, field);
    switch (type) {
    case 'E':
    case 'e':
        record->bytes[0] = 'h';
        return Produced(NewsTitleLayout(field, length, record), 2);
    case 'N':
        record->bytes[0] = 'e';
        return Produced(NewsInfoLayout(field, length, record), 2);
    case 'G':
    case 'f':
    case '~': {
        if (length < 6) return kDecodeFieldMissing;
        PutCode(record, reinterpret_cast<const char*>(field));
        record->bytes[0] = 'i';
        return Produced(GoodsTextLayout(field + 6, length - 6, record), 3);
    }
    case 'A':
        record->bytes[0] = 'j';
        return Produced(BulletinLayout(field, length, record), 3);
    case 'T': {
        if (length < 6) return kDecodeFieldMissing;
        PutCode(record, reinterpret_cast<const char*>(field));
        record->bytes[0] = 'T';
        return Produced(TeletextLayout(field + 6, length - 6, record), 4);
    }
    case 'r':
        if (length < 6) return kDecodeFieldMissing;
        PutCode(record, reinterpret_cast<const char*>(field));
        record->bytes[0] = 'v';
        return 4;
    case 'd':
        record->bytes[0] = 'a';
        return ServerTimeLayout(field, length, g_QuoteDecoderState.twoDigitValue, record);
    case 'C':
    case 'u':
    case 'v':
        record->bytes[0] = 'c';
        return NoticeLayout(field, length, record);
    case 'a':
    case 'c':
        record->bytes[0] = 'k';
        return FixedTextSlots(field, length, {4, 6, 8, 1, 4, 1}, record);
    case 'b':
        record->bytes[0] = 'l';
        return FixedTextSlots(field, length, {4, 6}, record);
    case 'W':
    case 'w':
    case 'x':
        record->bytes[0] = 'b';
        return CardLayout(type == 'W' ? "TVCARD" : "CARD", field, length, record);
    case 'B':
        record->bytes[0] = '3';
        return LeadingBytesLayout(field, length, 1, record);
    case 'S':
        record->bytes[0] = '2';
        return LeadingBytesLayout(field, length, 2, record);
    default:
        return kDecodeUnknownLetter;
    }
}

int DecodeMasked(const QuotePayload& payload, FEED_RECORD* record) {
    if (payload.length > FEED_RECORD::kSize - 6) return kDecodeSchemeFailed;
    for (int i = 0; i < payload.length; ++i) record->bytes[5 + i] = payload.bytes[i] ^ kQuoteKMask;
    record->bytes[0] = '1';
    record->bytes[4] = static_cast<uint8_t>(payload.length);
    return 1;
}

int DecodeQuoteType(char type, const QuotePayload& payload, FEED_RECORD* record) {
    if (const PriceType* price = FindPriceType(type)) return DecodePrice(*price, payload, record);
    switch (type) {
    case 'g':
    case 'h': return DecodeNewPrice(type, payload, record);
    case 'P': return DecodePriceSource(payload, record);
    case 's':
    case 't':
    case 'y': return DecodeHistoryChange(type, payload, record);
    case 'K': return DecodeMasked(payload, record);
    default: return DecodeWholeField(type, payload, record);
    }
}

}  // namespace

namespace {

// NOTE: the packet count's locked add waited for each frame's stores; a turn
// of the data thread (up to 64 frames) counts in a plain counter of its own
// and adds once. Readers (the status line, the quality dialog) see the count
// at most one turn late, and the turn ends before the thread hands back.
// `untilWrap` is how many packets bring the shared count to 0 as last seen:
// the turn adds then and there, so the failure counts are cleared at the
// packet that wraps, as before, and what the turn's later packets fail stays.
struct PacketCountTurn {
    bool open = false;
    uint32_t counted = 0;
    uint32_t untilWrap = 0;
};
thread_local PacketCountTurn t_packetTurn;

// Adds `count` (at least one) packets; returns the shared count after them.
uint32_t AddFeedPackets(uint32_t count) {
    const uint32_t after = g_FeedPacketCounters.packets.fetch_add(count, std::memory_order_relaxed) + count;
    // Below `count` exactly when the count passed 0 on the way.
    if (after < count) {
        g_FeedPacketCounters.failedChecks = 0;
        g_FeedPacketCounters.unknownLetters = 0;
    }
    return after;
}

void FlushPacketTurn(PacketCountTurn& turn) {
    if (turn.counted == 0) return;
    turn.untilWrap = 0u - AddFeedPackets(turn.counted);
    turn.counted = 0;
}

}  // namespace

void CountFeedPacket() {
    PacketCountTurn& turn = t_packetTurn;
    if (!turn.open) {
        AddFeedPackets(1);
        return;
    }
    if (++turn.counted == turn.untilWrap) FlushPacketTurn(turn);
}

FeedPacketCountTurn::FeedPacketCountTurn() {
    PacketCountTurn& turn = t_packetTurn;
    nested_ = turn.open;
    if (nested_) return;
    turn.open = true;
    turn.counted = 0;
    turn.untilWrap = 0u - g_FeedPacketCounters.packets.load(std::memory_order_relaxed);
}

FeedPacketCountTurn::~FeedPacketCountTurn() {
    if (nested_) return;
    PacketCountTurn& turn = t_packetTurn;
    FlushPacketTurn(turn);
    turn.open = false;
}

void ClearFeedPacketCounters() {
    g_FeedPacketCounters.packets = 0;
    g_FeedPacketCounters.failedChecks = 0;
    g_FeedPacketCounters.unknownLetters = 0;
}

void FeedDecoderInit(int16_t twoDigitValue) {
    g_QuoteDecoderState.twoDigitValue = twoDigitValue;
    g_QuoteDecoderState.mark = FeedDecoderState::kInitialisedMark;
}

void ResetFeedDecodersForTests() {
    g_QuoteDecoderState.mark = 0;
    g_RecordDecoderState.mark = 0;
}

int FeedPacketCheck(const uint8_t* packet, int length, uint8_t* copy) {
    if (length < 5 || length > kPacketBufferSize) return -1;
    const uint8_t control = packet[length - 2];
    if (control & 0x80) return -2;
    const PacketScrambling s = QuoteScramblingOf(control);
    copy[0] = packet[0];
    // NOTE: the check's XOR and sum taken from the rotated bytes as they are
    // made, then moved for the swap below, rather than read back from the
    // copy at once in wider loads, which would wait for its stores.
    const int left = s.rotateCount == 0 ? 0 : s.rotateDirection == 0 ? s.rotateCount : 8 - s.rotateCount;
    const auto rotated = [left](uint8_t byte) {
        return static_cast<uint8_t>((byte << left) | (byte >> ((8 - left) & 7)));
    };
    const int checkedEnd = length - 3;
    for (int i = 1; i < kPayloadAt && i <= checkedEnd; ++i) copy[i] = rotated(packet[i]);
    uint8_t exclusive = 0;
    uint8_t sum = 0;
    int i = kPayloadAt;
    // NOTE: eight bytes a step: each byte rotated within its word, stored
    // whole; the XOR folded from the words and the sum from 16-bit lanes (at
    // most 36 words of 510 a lane each, so none overflows).
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    const uint64_t keptHigh = kOnes * ((0xFFu << left) & 0xFFu);
    const uint64_t keptLow = kOnes * ((1u << left) - 1u);
    uint64_t wordsXor = 0;
    uint64_t lanes = 0;
    for (; i + 8 <= checkedEnd + 1; i += 8) {
        uint64_t word;
        std::memcpy(&word, packet + i, sizeof word);
        word = ((word << left) & keptHigh) | ((word >> ((8 - left) & 7)) & keptLow);
        std::memcpy(copy + i, &word, sizeof word);
        wordsXor ^= word;
        lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
    }
    wordsXor ^= wordsXor >> 32;
    wordsXor ^= wordsXor >> 16;
    wordsXor ^= wordsXor >> 8;
    lanes += lanes >> 32;
    lanes += lanes >> 16;
    exclusive = static_cast<uint8_t>(wordsXor);
    sum = static_cast<uint8_t>(lanes);
    for (; i <= checkedEnd; ++i) {
        const uint8_t byte = rotated(packet[i]);
        copy[i] = byte;
        exclusive ^= byte;
        sum = static_cast<uint8_t>(sum + byte);
    }
    copy[length - 2] = control;
    copy[length - 1] = packet[length - 1];
    // The type letter swapped back from its hiding place, which is in the
    // checked bytes when it is at kPayloadAt or later.
    const int hiding = QuoteHidingPosition(control, length);
    if (hiding >= kPayloadAt) {
        exclusive ^= copy[hiding] ^ copy[3];
        sum = static_cast<uint8_t>(sum - copy[hiding] + copy[3]);
    }
    std::swap(copy[3], copy[hiding]);
    if (exclusive == copy[1] && sum == copy[4]) return 1;
    if (std::memcmp(copy + 1, "AAAA", 4) != 0) g_FeedPacketCounters.failedChecks.fetch_add(1, std::memory_order_relaxed);
    return -1;
}

int FeedPacketDecode(const uint8_t* packet, int length, FEED_RECORD* record) {
    CountFeedPacket();
    if (length < 5) return 0;
    if (length > kPacketBufferSize) return kDecodeSchemeFailed;
    uint8_t copy[kPacketBufferSize];
    const int check = FeedPacketCheck(packet, length, copy);
    if (check < 1) return check;
    if (!g_QuoteDecoderState.IsInitialised()) {
        g_QuoteDecoderState.twoDigitValue = -1;
        return kNotInitialised;
    }
    record->Clear();
    const QuotePayload payload{copy + kPayloadAt, length - 7 > 0 ? length - 7 : 0,
                               QuoteScramblingOf(packet[length - 2])};
    const char type = static_cast<char>(copy[3]);
    const int result = DecodeQuoteType(type, payload, record);
    if (result <= 0) return result;
    record->bytes[1] = static_cast<uint8_t>(type);
    record->bytes[2] = copy[2];
    if (const PriceType* price = FindPriceType(type); price && price->typeLetter)
        record->bytes[1] = static_cast<uint8_t>(price->typeLetter);
    return result;
}

int DecodeFeedPacket(const uint8_t* packet, int length, FEED_RECORD* record) {
    if (length < 2) return 0;
    switch (EncodingOf(packet[length - 2])) {
    case PacketEncoding::Quote: return FeedPacketDecode(packet, length, record);
    case PacketEncoding::Record: return FeedRecordParse(packet, length, record);
    default: return 0;
    }
}
