// The dispatcher: one handler per record letter.
#include <cstring>
#include <string_view>

#include "feed/ConverterServices.h"
#include "feed/ConverterUtilities.h"
#include "feed/DayBarCorrections.h"
#include "feed/FeedConverter.h"
#include "feed/PluginQuoteLink.h"
#include "market/ChartLinks.h"
#include "market/GB_ControlData.h"

namespace {

// Price fields are stored as 4 bytes from a slot's whole number, Volume fields as 8 bytes from its
// scaled number; the width must match the snapshot field at the offset.
enum class Width : uint8_t { Price, Volume };

// One number field of a quote letter: its presence bit and its place.
struct QuoteField {
    uint8_t bit;
    Width width;
    uint16_t at;       // offset in the snapshot
    uint8_t setsFlag;  // update flag raised when the field is read
};

constexpr uint16_t At(size_t offset) { return static_cast<uint16_t>(offset); }
// The arrays start at level 2, so level 2 is element 0 and level 5 element 3: BidAt(3) lies 4
// bytes into `bids`. Level 1 has its own fields and must not be passed here.
constexpr uint16_t BidAt(int level) { return At(offsetof(tagQUOTE_SNAPSHOT, bids) + 4 * (level - 2)); }
constexpr uint16_t AskAt(int level) { return At(offsetof(tagQUOTE_SNAPSHOT, asks) + 4 * (level - 2)); }
constexpr uint16_t BidVolumeAt(int level) { return At(offsetof(tagQUOTE_SNAPSHOT, bidVolumes) + 8 * (level - 2)); }
constexpr uint16_t AskVolumeAt(int level) { return At(offsetof(tagQUOTE_SNAPSHOT, askVolumes) + 8 * (level - 2)); }

// Indexes into sourceCodes. QuotePath uses 0 to 3 as bare numbers when it copies the last price's
// source to high, low and open, so the two must stay in step.
constexpr int kSourceLast = 0, kSourceHigh = 1, kSourceLow = 2, kSourceOpen = 3, kSourcePreviousClose = 4;
constexpr int kSourceAsk3 = 5, kSourceAsk2 = 6, kSourceBid2 = 7, kSourceBid3 = 8;

// The handlers here leave a marker in reserved3[0] once a record is accepted, so the byte tells
// which sort of record was applied last.
constexpr uint8_t kTradeMarker = '+';
constexpr uint8_t kPriceMarker = 0x08;
constexpr uint8_t kNewDayMarker = '*';
constexpr uint8_t kAllUpdateFlags = kUpTickFlag | kDownTickFlag | kAskSetFlag | kBidSetFlag;

constexpr int kServerDateSlot = 1;
constexpr int kServerTimeSlot = 2;
constexpr uint8_t kDayBarPeriod = '4';

// Copies bytes because the packed snapshot gives no alignment; the caller's size must be that of
// the field at `at`.
void StoreAt(tagQUOTE_SNAPSHOT& snapshot, uint16_t at, const void* value, size_t size) {
    std::memcpy(reinterpret_cast<char*>(&snapshot) + at, value, size);
}

// Keeps at most two characters and always ends them with a zero. The second is not read when the
// first is already the end.
void SetSource(tagQUOTE_SNAPSHOT& snapshot, int index, const char* text) {
    snapshot.sourceCodes[index][0] = text[0];
    snapshot.sourceCodes[index][1] = text[0] ? text[1] : '\0';
    snapshot.sourceCodes[index][2] = '\0';
}

// The view points into the record and is valid only as long as the record is; the bound keeps it
// inside the slot even when no zero is found.
std::string_view SlotText(const char* slot) { return {slot, strnlen(slot, FEED_RECORD::kSlotSize - 1)}; }

struct CalendarDate {
    int year, month, day;
    // The day is tested against 31 whatever the month, so this is a range check and not a calendar
    // check.
    bool InRange() const { return year >= 1900 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 && day <= 31; }
};

// The position runs on from one call to the next: "20240315" gives 2024, 3 and 15.
CalendarDate DateOf(std::string_view digits) {
    int16_t at = 0;
    CalendarDate date{};
    date.year = ParseDigits(digits, &at, 4);
    date.month = ParseDigits(digits, &at, 2);
    date.day = ParseDigits(digits, &at, 2);
    return date;
}

// A letter listed here must also have an entry in kQuoteLetters or a branch in DispatchQuote,
// whose last branch treats what is left as a 'T' record.
bool IsQuoteLetter(char letter) {
    return std::string_view("mnopqrstuBxvT").find(letter) != std::string_view::npos;
}

bool PushesToPlugin(char letter) { return letter == 'm' || letter == 'n' || letter == 'q' || letter == 'p'; }

}  // namespace

// The fields of the quote letters that only store numbers.
struct ConverterQuoteLetter {
    char letter;
    // A gated letter is dropped until the first server time has initialised the converter.
    bool gated;
    uint8_t required;  // one of these presence bits must be set
    int16_t kind;
    uint8_t marker;
    // Only this many entries of `fields` are filled; the rest are zero and must not be applied.
    int fieldCount;
    // In the order of the record's slots, not of the snapshot.
    QuoteField fields[8];
};

namespace {

using F = QuoteField;
constexpr Width P = Width::Price;
constexpr Width V = Width::Volume;

// A field whose presence bit is clear takes no slot, so the order of the entries decides which
// number lands where. A 'q' record with presence 0xA0 has two numbers: slot 0 is bid 1 and slot 1
// is ask 1. In 'r' and 's' the bids come from the outer level inwards and the asks from the inner
// level outwards.
constexpr ConverterQuoteLetter kQuoteLetters[] = {
    {'o', true, 0x80, kKindPriceOnly, kPriceMarker, 1, {F{0x80, P, At(offsetof(tagQUOTE_SNAPSHOT, latestPrice)), 0}}},
    {'p', true, 0xF0, kKindOpenHighLow, ',', 4,
     {F{0x80, P, At(offsetof(tagQUOTE_SNAPSHOT, open)), 0}, F{0x40, P, At(offsetof(tagQUOTE_SNAPSHOT, high)), 0},
      F{0x20, P, At(offsetof(tagQUOTE_SNAPSHOT, low)), 0}, F{0x10, P, At(offsetof(tagQUOTE_SNAPSHOT, previousClose)), 0}}},
    {'q', true, 0xF0, kKindBidAsk1, ')', 4,
     {F{0x80, P, At(offsetof(tagQUOTE_SNAPSHOT, bid1)), kBidSetFlag},
      F{0x40, V, At(offsetof(tagQUOTE_SNAPSHOT, bidVolume1)), 0},
      F{0x20, P, At(offsetof(tagQUOTE_SNAPSHOT, ask1)), kAskSetFlag},
      F{0x10, V, At(offsetof(tagQUOTE_SNAPSHOT, askVolume1)), 0}}},
    {'r', true, 0xFF, kKindBidAsk23, '.', 8,
     {F{0x80, P, BidAt(3), 0}, F{0x40, V, BidVolumeAt(3), 0}, F{0x20, P, BidAt(2), 0}, F{0x10, V, BidVolumeAt(2), 0},
      F{0x08, P, AskAt(2), 0}, F{0x04, V, AskVolumeAt(2), 0}, F{0x02, P, AskAt(3), 0}, F{0x01, V, AskVolumeAt(3), 0}}},
    {'s', false, 0xFF, kKindBidAsk45, '1', 8,
     {F{0x80, P, BidAt(5), 0}, F{0x40, V, BidVolumeAt(5), 0}, F{0x20, P, BidAt(4), 0}, F{0x10, V, BidVolumeAt(4), 0},
      F{0x08, P, AskAt(4), 0}, F{0x04, V, AskVolumeAt(4), 0}, F{0x02, P, AskAt(5), 0}, F{0x01, V, AskVolumeAt(5), 0}}},
    {'t', true, 0xC0, kKindTotals, 0x14, 2,
     {F{0x80, V, At(offsetof(tagQUOTE_SNAPSHOT, totalVolume)), 0},
      F{0x40, V, At(offsetof(tagQUOTE_SNAPSHOT, totalAmount)), 0}}},
    {'u', true, 0xC0, kKindSettlement, 0x16, 2,
     {F{0x80, P, At(offsetof(tagQUOTE_SNAPSHOT, settlementPrice)), 0},
      F{0x40, P, At(offsetof(tagQUOTE_SNAPSHOT, price2)), 0}}},
    {'B', true, 0xE0, kKindBidAskSteps, '1', 3,
     {F{0x80, P, At(offsetof(tagQUOTE_SNAPSHOT, sideValues)), 0},
      F{0x40, P, At(offsetof(tagQUOTE_SNAPSHOT, sideValues) + 4), 0},
      F{0x20, P, At(offsetof(tagQUOTE_SNAPSHOT, price2)), 0}}},
};

// Null means that the letter has a handler of its own or is no quote letter.
const ConverterQuoteLetter* FindQuoteLetter(char letter) {
    for (const auto& entry : kQuoteLetters)
        if (entry.letter == letter) return &entry;
    return nullptr;
}

// Reads the number slots of a record in order.
class FieldReader {
public:
    // Keeps a reference, so the record must outlive the reader. A first slot above 0 skips leading
    // text, as the day-bar handler does with the date.
    explicit FieldReader(const FEED_RECORD& record, int firstSlot = 0) : m_record(record), m_slot(firstSlot) {}

    // NOTE: the numbers the decoder kept beside a slot's text, else the text read.
    bool Price(int32_t* value) {
        if (m_slot >= FEED_RECORD::kMaxSlots) return false;
        // The slot counts as used even if its number turns out to be bad.
        const int slot = m_slot++;
        const FeedSlotNumbers& numbers = m_record.numbers;
        int64_t number;
        // When the decoder has already judged the slot, its verdict stands: a number marked
        // invalid fails here without the text being tried again.
        if (numbers.known & (1u << slot)) {
            if ((numbers.wholeValid & (1u << slot)) == 0) return false;
            number = numbers.whole[slot];
        } else if (ParseSlotInt(m_record.Slot(slot), &number) < 0) {
            return false;
        }
        *value = static_cast<int32_t>(number);
        return true;
    }
    bool Volume(int64_t* value) {
        if (m_slot >= FEED_RECORD::kMaxSlots) return false;
        const int slot = m_slot++;
        const FeedSlotNumbers& numbers = m_record.numbers;
        // The same choice as in Price, but with the scaled number and the full 64 bits.
        if ((numbers.known & (1u << slot)) == 0) return ParseSlotScaled(m_record.Slot(slot), value) >= 0;
        if ((numbers.scaledValid & (1u << slot)) == 0) return false;
        *value = numbers.scaled[slot];
        return true;
    }
    // The next slot's text, read as it stands.
    std::string_view Text() { return m_slot < FEED_RECORD::kMaxSlots ? SlotText(m_record.Slot(m_slot++)) : ""; }
    // A failure code for the field, or 0 when it was stored.
    int Into(tagQUOTE_SNAPSHOT& snapshot, const QuoteField& field) {
        // A bad number returns before its own field is touched, but the record's earlier fields
        // are already in the snapshot; the caller must report the failure so that Convert puts the
        // published copy back.
        if (field.width == Width::Price) {
            int32_t price;
            if (!Price(&price)) return kBadPriceField;
            StoreAt(snapshot, field.at, &price, sizeof price);
        } else {
            int64_t volume;
            if (!Volume(&volume)) return kBadVolumeField;
            StoreAt(snapshot, field.at, &volume, sizeof volume);
        }
        snapshot.flag |= field.setsFlag;
        return 0;
    }
    // Handlers compare this with the record's slot count to catch presence bits that promise more
    // fields than were sent.
    int Used() const { return m_slot; }

private:
    const FEED_RECORD& m_record;
    int m_slot;
};

}  // namespace

int CFeedConverter::Dispatch(const FEED_RECORD& record, int* index) {
    m_kind = kKindNone;
    *index = -1;
    const char letter = record.Letter();
    if (IsQuoteLetter(letter)) return DispatchQuote(record, index);
    return DispatchOther(record);
}

bool CFeedConverter::LoadSnapshot(const FEED_RECORD& record, int* index) {
    const auto* code = reinterpret_cast<const char*>(record.bytes + FEED_RECORD::kCodeAt);
    // NOTE: the key from two loads of its parts: a copy into a wider word
    // read back at once would wait for the copy's stores.
    static_assert(FEED_RECORD::kCodeLength == 6);
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, code, sizeof low);
    std::memcpy(&high, code + sizeof low, sizeof high);
    // The six code bytes fill the low 48 bits, so different codes never share a key.
    const uint64_t key = low | uint64_t{high} << 32;
    const CManageHistoryData& store = TheStore();
    const uint64_t version = store.CodeTablesVersionLocked();  // inside the gate: no write under way
    // The shift leaves the top 6 bits of the product, a slot from 0 to 63. It must change together
    // with kLookUpSlots. Two codes that fall on one slot simply replace each other.
    WriterLookUp& kept = m_lookUps[(key * 0x9E3779B97F4A7C15ull) >> 58];
    int found = -1;
    tagALL_CODE_INFO* instrument;
    // The null test keeps an unused slot from matching, and the version test keeps a pointer from
    // being used after the tables it came from have changed.
    if (kept.instrument != nullptr && kept.code == key && kept.tablesVersion == version) {
        instrument = kept.instrument;
        found = kept.index;
        m_commodityType = kept.commodityType;
    } else {
        instrument = store.FindCodeForWriter({code, strnlen(code, FEED_RECORD::kCodeLength)}, &found, &m_commodityType);
        // Only a successful search is kept, so an unknown code is searched for again with every
        // record.
        if (instrument != nullptr) kept = WriterLookUp{key, version, instrument, found, m_commodityType};
    }
    // As a read by code: an inactive instrument or one without a valid snapshot gives none.
    if (!instrument || !instrument->m_nActive || !instrument->m_pSnapshot ||
        instrument->m_pSnapshot->validMark != kSnapshotValidMark) {
        *index = -1;
        // m_instrument and m_snapshot are still untouched here, so a refused look-up leaves
        // nothing to restore.
        return false;
    }
    // From here on the handlers write into the store's own writers' copy, and every failure has to
    // go through PutBackUnstored.
    m_instrument = instrument;
    m_snapshot = instrument->m_pSnapshot.get();
    *index = found;
    return true;
}

int CFeedConverter::DispatchQuote(const FEED_RECORD& record, int* index) {
    const char letter = record.Letter();
    const ConverterQuoteLetter* plain = FindQuoteLetter(letter);
    // Of the quote letters only 's' and 'v' are applied before the first server time.
    const bool gated = plain ? plain->gated : letter != 'v';
    if (gated && !m_initialised) return kDropped;
    if (!LoadSnapshot(record, index)) return kDropped;

    int result;
    if (plain) {
        result = ApplyQuoteLetter(*plain, record);
    } else if (letter == 'm' || letter == 'n') {
        result = OnNewPrice(record, letter == 'm');
        // Counts accepted new prices only; a new trading day sets it back to 0.
        if (result >= 0) ++m_instrument->m_nActivity;
    } else if (letter == 'x') {
        result = OnPriceSource(record);
    } else if (letter == 'v') {
        if (m_handlers.hongKongNewDay) m_handlers.hongKongNewDay(*m_instrument);
        result = OnNewTradingDay(m_commodityType);
        m_instrument->m_nActivity = 0;
    } else {
        result = OnTeletext(record, m_instrument);
    }
    // The snapshot may be half written at this point; the negative result is what makes Convert
    // undo it.
    if (result < 0) return result;
    // The plug-in is called before QuotePath runs, so it sees open, high and low as the record
    // left them, not yet filled in from the last price.
    if (PushesToPlugin(letter)) ThePluginQuoteLink().Push(*m_snapshot, record.Flag());
    return *index;
}

int CFeedConverter::ApplyQuoteLetter(const ConverterQuoteLetter& letter, const FEED_RECORD& record) {
    const uint8_t presence = record.Presence();
    if ((presence & letter.required) == 0) return kBadFields;
    FieldReader reader(record);
    for (int i = 0; i < letter.fieldCount; ++i) {
        // Skipped without advancing the reader, because an absent field has no slot.
        if ((presence & letter.fields[i].bit) == 0) continue;
        if (const int failure = reader.Into(*m_snapshot, letter.fields[i])) return failure;
    }
    // Checked after the fields are written, which is harmless only because a failure has the
    // snapshot put back.
    if (reader.Used() > record.SlotCount()) return kBadFields;
    if (letter.letter == 'B') {
        tagQUOTE_SNAPSHOT& s = *m_snapshot;
        // A step missing from this record keeps its earlier value, so the levels are always
        // rebuilt from the stored pair.
        const int32_t bidStep = s.sideValues[0], askStep = s.sideValues[1];
        // NOTE: a level 1 holding the no-value mark has no price to step from.
        const bool bidKnown = s.bid1 != 0 && s.bid1 != kNoValuePrice;
        const bool askKnown = s.ask1 != 0 && s.ask1 != kNoValuePrice;
        // Element 0 is level 2, hence the factor level + 1: bid 1 at 100 with a step of 5 gives
        // 95, 90, 85 and 80, and ask 1 at 105 gives 110, 115, 120 and 125. A step of 0 leaves its
        // side as it was.
        for (int level = 0; level < 4; ++level) {
            if (bidStep != 0 && bidKnown) s.bids[level] = s.bid1 - (level + 1) * bidStep;
            if (askStep != 0 && askKnown) s.asks[level] = s.ask1 + (level + 1) * askStep;
        }
    }
    m_kind = letter.kind;
    m_snapshot->reserved3[0] = letter.marker;
    return 0;
}

// Reads the slots in a fixed order: the source for 'm' only, the price, the ask, up to four
// volumes, then the time. It stores while reading and sets the kind last, so a failure at any
// point leaves kKindNone.
int CFeedConverter::OnNewPrice(const FEED_RECORD& record, bool withSource) {
    const uint8_t presence = record.Presence();
    // The six high bits announce numbers; the low two are ignored.
    if ((presence & 0xFC) == 0) return kBadFields;
    if ((presence & 0x80) == 0) return kTradeWithoutPrice;
    tagQUOTE_SNAPSHOT& s = *m_snapshot;
    FieldReader reader(record);
    if (withSource) SetSource(s, kSourceLast, reader.Text().data());

    int32_t price;
    if (!reader.Price(&price)) return kBadPriceField;
    // Taken before the price is overwritten, since the tick direction needs both values.
    const int32_t previous = s.latestPrice;
    s.flag &= static_cast<uint8_t>(~(kUpTickFlag | kDownTickFlag));
    s.latestPrice = price;
    // From 100 to 101 raises the up flag. An unchanged price, or a first price after 0, leaves
    // both flags clear.
    if (previous != 0 && previous != price) s.flag |= price > previous ? kUpTickFlag : kDownTickFlag;
    if (presence & 0x40) {
        int32_t ask;
        if (!reader.Price(&ask)) return kBadPriceField;
        // A trade that carries an ask has no bid of its own, so its price becomes the bid. With
        // price 100 and ask 101, ClassifyTrade then finds a distance of 0 to the bid and counts
        // the trade as the seller's.
        if (s.latestPrice != 0) {
            s.bid1 = s.latestPrice;
            s.flag |= kBidSetFlag;
        }
        s.ask1 = ask;
        s.flag |= kAskSetFlag;
    }
    static constexpr QuoteField kVolumes[] = {
        {0x20, V, At(offsetof(tagQUOTE_SNAPSHOT, volume)), 0},
        {0x10, V, At(offsetof(tagQUOTE_SNAPSHOT, amount)), 0},
        {0x08, V, At(offsetof(tagQUOTE_SNAPSHOT, totalVolume)), 0},
        {0x04, V, At(offsetof(tagQUOTE_SNAPSHOT, totalAmount)), 0},
    };
    for (const QuoteField& field : kVolumes) {
        if ((presence & field.bit) == 0) continue;
        if (const int failure = reader.Into(s, field)) return failure;
    }
    // The time sits in the slot after the last number present, so its place moves with the
    // presence bits. It is always read and counted, so a record without a time slot fails the next
    // test.
    const std::string_view time = reader.Text();
    if (reader.Used() > record.SlotCount()) return kBadFields;
    int16_t at = 0;
    const int hour = ParseDigits(time, &at, 2);
    const int minute = ParseDigits(time, &at, 2);
    const int second = ParseDigits(time, &at, 2);
    if (const int failure = ApplyTradeTime(hour, minute, second)) return failure;
    m_kind = kKindTrade;
    s.reserved3[0] = kTradeMarker;
    return 0;
}

int CFeedConverter::ApplyTradeTime(int hour, int minute, int second) {
    // One trading date-time serves all instruments, and PutBackUnstored does not restore it: a
    // shift of day made here stays even when the trade itself is then refused.
    WallFields& trading = m_tradingDateTime;
    // The record has no date, so midnight is recognised by the hours: at 23:59 on 15 March a trade
    // of 00:01 moves the date to 16 March.
    if (trading.hour == 23 && hour == 0) {
        trading = AddDays(trading, 1);
        trading.hour = 0;
        trading.minute = minute;
        trading.second = second;
    } else if (trading.hour == 0 && hour == 23) {
        // The reverse case: a trade of 23:59 that arrives after midnight takes the date back to
        // the day before, and the next trade of hour 0 moves it on again.
        trading = AddDays(trading, -1);
        trading.hour = 23;
        trading.minute = minute;
        trading.second = second;
    }
    tagQUOTE_SNAPSHOT& s = *m_snapshot;
    // Without this case a trade at 00:01 would be compared with one at 23:59 and dropped as too
    // old.
    if (hour == 0 && s.hour != 0) {
        // The first trade after midnight opens a new day without comparison.
        s.hour = 0;
    } else {
        // On one trading date a trade older (hour and minute) than the last one is dropped.
        if (hour * 60 + minute < s.hour * 60 + s.minute) return kBadFields;
        // Seconds are not compared: after 10:15 a trade of 10:14 is dropped (614 against 615),
        // while any trade within 10:15 is accepted. A new trading day sets the stored time to 0,
        // so its first trade passes.
        s.hour = static_cast<uint8_t>(hour);
    }
    s.minute = static_cast<uint8_t>(minute);
    s.second = static_cast<uint8_t>(second);
    // The date comes from the trading date-time adjusted above, not from the clock at the moment
    // of arrival.
    s.year = static_cast<int16_t>(trading.year);
    s.month = static_cast<uint8_t>(trading.month);
    s.day = static_cast<uint8_t>(trading.day);
    return 0;
}

int CFeedConverter::OnPriceSource(const FEED_RECORD& record) {
    struct Target {
        char letter;
        uint16_t at;
        int source;
    };
    static constexpr Target kTargets[] = {
        {'T', At(offsetof(tagQUOTE_SNAPSHOT, latestPrice)), kSourceLast},
        {'H', At(offsetof(tagQUOTE_SNAPSHOT, high)), kSourceHigh},
        {'L', At(offsetof(tagQUOTE_SNAPSHOT, low)), kSourceLow},
        {'O', At(offsetof(tagQUOTE_SNAPSHOT, open)), kSourceOpen},
        {'C', At(offsetof(tagQUOTE_SNAPSHOT, previousClose)), kSourcePreviousClose},
        // Bid high and low, ask high and low, in the places of bid 2, bid 3, ask 3 and ask 2.
        {'U', BidAt(2), kSourceBid2},
        {'Y', BidAt(3), kSourceBid3},
        {'S', AskAt(3), kSourceAsk3},
        {'E', AskAt(2), kSourceAsk2},
    };
    // Both the source and the price are required, in that order.
    if (record.SlotCount() < 2) return kBadFields;
    const Target* target = nullptr;
    // In this record the presence byte is a letter naming the price, not a set of bits.
    for (const Target& t : kTargets)
        if (t.letter == static_cast<char>(record.Presence())) target = &t;
    if (target == nullptr) return kBadSubLetter;
    FieldReader reader(record);
    const std::string_view source = reader.Text();
    int32_t price;
    if (!reader.Price(&price)) return kBadPriceField;
    StoreAt(*m_snapshot, target->at, &price, sizeof price);
    SetSource(*m_snapshot, target->source, source.data());
    m_kind = kKindPriceSources;
    m_snapshot->reserved3[0] = kPriceMarker;
    return 0;
}

int CFeedConverter::OnNewTradingDay(int commodityType) {
    tagQUOTE_SNAPSHOT& s = *m_snapshot;
    const int32_t unset = commodityType == 4 ? kNoValuePrice : 0;
    s.year = 0;
    s.month = s.day = s.hour = s.minute = s.second = 0;
    // The Hong Kong rows are the Hong Kong handlers' and the activity counter
    // the instrument's: the dispatcher empties them.
    if (s.latestPrice != unset) {
        // Yesterday's last price becomes the previous close, together with its source. If nothing
        // was traded, the older close stays, so a repeated new-day record does not wipe it.
        s.previousClose = s.latestPrice;
        std::memcpy(s.sourceCodes[kSourcePreviousClose], s.sourceCodes[kSourceLast], sizeof s.sourceCodes[0]);
    }
    s.latestPrice = s.high = s.low = s.open = s.price2 = unset;
    s.bid1 = s.ask1 = unset;
    for (int level = 0; level < 4; ++level) {
        s.bids[level] = s.asks[level] = unset;
        s.bidVolumes[level] = s.askVolumes[level] = 0;
    }
    // Clears the four update flags and leaves the other bits alone. ClassifyTrade then waits until
    // bid and ask have both been received again.
    s.flag &= static_cast<uint8_t>(~kAllUpdateFlags);
    ++s.counters[0];
    ++s.counters[1];
    s.bidVolume1 = s.askVolume1 = s.volume = s.amount = 0;
    s.totalVolume = s.totalAmount = 0;
    // These two areas hold the totals of the previous trade; left in place, they would make the
    // first amount of the new day a difference against yesterday.
    std::memset(s.reserved1, 0, sizeof s.reserved1);
    std::memset(s.reserved2, 0, sizeof s.reserved2);
    s.settlementPrice = 0;
    s.innerVolume = s.outerVolume = 0;
    s.sideValues[0] = s.sideValues[1] = 0;
    // The source of the previous close was set above and must survive the clearing.
    for (int source = 0; source < 9; ++source)
        if (source != kSourcePreviousClose) std::memset(s.sourceCodes[source], 0, sizeof s.sourceCodes[source]);
    m_kind = kKindNewTradingDay;
    s.reserved3[0] = kNewDayMarker;
    return 0;
}

int CFeedConverter::OnTeletext(const FEED_RECORD& record, tagALL_CODE_INFO* instrument) {
    const int commodityType = m_commodityType;
    // Only instruments of types 7 and 1 take these records.
    if (instrument == nullptr || (commodityType != 7 && commodityType != 1)) return kDropped;
    // Here the presence byte is the data-info number: 20 to 25 go to the depth handler, every
    // other value to the packet handler.
    const uint8_t dataInfo = record.Presence();
    const bool depth = dataInfo >= 20 && dataInfo <= 25;
    const auto& handler = depth ? m_handlers.hongKongDepth : m_handlers.hongKongPacket;
    if (!handler) return kDropped;
    // A rejection shows only in the kind: the result is still 0, and Convert refuses the record
    // because the kind is -1.
    m_kind = static_cast<int16_t>(handler(record, *instrument));
    return 0;
}

int CFeedConverter::DispatchOther(const FEED_RECORD& record) {
    const char letter = record.Letter();
    switch (letter) {
    // Not gated, because this record is the one that initialises the converter.
    case 'a':
        return OnServerTime(record);
    case 'e':
        return m_news.OnNewsInfo(record);
    case 'c':
        return m_news.OnCategoryChange(record);
    case 'h':
        return m_initialised ? m_news.OnNewsTitle(record) : kDropped;
    case 'i':
        if (!m_initialised || !m_handlers.goodsText) return kDropped;
        return m_handlers.goodsText(record);
    case 'j':
        if (!m_initialised || !m_handlers.bulletin) return kDropped;
        // The handler sets the kind itself; a kind from 80 to 86 makes Convert return a file
        // result instead of taking the quote path.
        return m_handlers.bulletin(record, &m_kind);
    case 'y':
    case 'z':
        return m_initialised ? OnDayBarRecord(record) : kDropped;
    // Known letters that are dropped on purpose, kept apart so that they do not raise the counter
    // of unknown ones.
    case 'b':
    case 'k':
    case 'l':
        return kDropped;
    default:
        // Relaxed order is enough for a plain count that no other data depends on.
        g_FeedPacketCounters.unknownLetters.fetch_add(1, std::memory_order_relaxed);
        return kDropped;
    }
}

int CFeedConverter::OnServerTime(const FEED_RECORD& record) {
    const std::string_view date = SlotText(record.TextSlot(kServerDateSlot));
    const std::string_view time = SlotText(record.TextSlot(kServerTimeSlot));
    const CalendarDate day = DateOf(date);
    int16_t at = 0;
    const int hour = ParseDigits(time, &at, 2);
    const int minute = ParseDigits(time, &at, 2);
    // Everything is checked before the first clock is set, so a bad record changes none of them.
    if (!day.InRange() || hour >= 24 || minute >= 60) return kDropped;
    TheFeedClock().SetServerTime(day.year, day.month, day.day, hour, minute);
    // The charts' trading day runs on the same server time.
    platform::LocalTime server;
    server.year = day.year;
    server.month = day.month;
    server.day = day.day;
    server.hour = hour;
    server.minute = minute;
    SetServerTime(server);
    m_tradingDateTime = WallFields{day.year, day.month, day.day, hour, minute, 0};
    // Opens the gated letters; set only after both clocks and the trading date-time hold the new
    // time.
    m_initialised = true;
    m_kind = kKindNothing;
    return 0;
}

int CFeedConverter::OnDayBarRecord(const FEED_RECORD& record) {
    const bool deletion = record.Letter() == 'z';
    // An addition has the date, four prices and three volumes, 8 slots in all; a deletion has a
    // '0' and the date.
    if (record.SlotCount() != (deletion ? 2 : 8)) return kBadFields;
    if (deletion ? record.Slot(0)[0] != '0' : record.Presence() != kDayBarPeriod) return kBadSubLetter;
    int index;
    // Needed only to confirm an active instrument and to take its code and market; the snapshot's
    // prices are not touched.
    if (!LoadSnapshot(record, &index)) return kDropped;
    const CalendarDate date = DateOf(SlotText(record.Slot(deletion ? 1 : 0)));
    if (!date.InRange()) return deletion ? kDropped : kBadFields;

    DAY_BAR_CORRECTION correction{};
    std::memcpy(correction.code, m_snapshot->code, sizeof correction.code);
    // The copied field may fill its whole width, so the last byte is forced to zero.
    correction.code[sizeof correction.code - 1] = '\0';
    std::memcpy(correction.exchange, m_snapshot->market, sizeof correction.exchange);
    correction.exchange[sizeof correction.exchange - 1] = '\0';
    correction.year = static_cast<int16_t>(date.year);
    correction.month = static_cast<uint8_t>(date.month);
    correction.day = static_cast<uint8_t>(date.day);
    if (!deletion) {
        // Starts after the date in slot 0.
        FieldReader reader(record, 1);
        int32_t prices[4];
        for (int32_t& price : prices)
            if (!reader.Price(&price)) return kBadPriceField;
        int64_t volumes[3];
        for (int64_t& volume : volumes)
            if (!reader.Volume(&volume)) return kBadVolumeField;
        correction.open = prices[0];
        correction.high = prices[1];
        correction.low = prices[2];
        correction.close = prices[3];
        correction.volume = volumes[0];
        correction.amount = volumes[1];
        correction.openInterest = volumes[2];
    }
    correction.validMark = kCorrectionValidMark;
    correction.operation = deletion ? kCorrectionDeleteDay : kCorrectionAddOrReplace;
    // A handler replaces the default buffer entirely; a correction never goes to both.
    if (m_handlers.dayBarCorrection)
        m_handlers.dayBarCorrection(correction);
    else
        AppendDayBarCorrection(correction);
    // Also the result of success: a day bar is no quote update, so Convert reports nothing and
    // merely reloads the unchanged snapshot.
    return kDropped;
}
