/*
 * Turns one frame into a change of an instrument's stored quote and a result number. Convert
 * answers agent control frames itself, decodes the rest into m_record and, inside the store's
 * snapshot gate, lets Dispatch write straight into the instrument's writers' copy. QuotePath then
 * completes and publishes that copy, while PutBackUnstored restores it when the record is refused.
 * m_instrument and m_snapshot carry the target between these steps, so they must be set and
 * cleared in that order. The name of the last economy file is separate state under its own lock.
 */
#include "feed/FeedConverter.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "feed/AgentControlFrame.h"
#include "feed/ConverterServices.h"
#include "market/GB_ControlData.h"
#include "market/SnapshotCopy.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace {

// The distance between the two numberings: kind 80 becomes result 10 and kind 83 becomes 13.
constexpr int kEconomyKindToResult = int{kKindSupportResistanceFile} - int{kResultSupportResistanceFile};
constexpr uint32_t kTradeMarkBit = 0x80000000u;

// The snapshot's fields that its layout keeps in unnamed places.
constexpr size_t kPreviousTotalVolumeAt = offsetof(tagQUOTE_SNAPSHOT, reserved1);
// OnNewTradingDay zeroes both places, so ClassifyTrade finds 0 here at the first trade of a day.
constexpr size_t kPreviousTotalAmountAt = offsetof(tagQUOTE_SNAPSHOT, reserved2);

// Copies bytes because the packed layout may put the value at a misaligned address; `at` plus 8
// must stay inside the snapshot.
int64_t ReadInt64At(const tagQUOTE_SNAPSHOT& snapshot, size_t at) {
    int64_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&snapshot) + at, sizeof value);
    return value;
}

void WriteInt64At(tagQUOTE_SNAPSHOT& snapshot, size_t at, int64_t value) {
    std::memcpy(reinterpret_cast<char*>(&snapshot) + at, &value, sizeof value);
}

std::mutex economyNameLock;
std::string lastEconomyName;

// Returns a copy, so no caller holds a reference to the name once the lock is released.
std::string LastEconomyName() {
    std::lock_guard lock(economyNameLock);
    return lastEconomyName;
}

// NOTE: a quote record's kind is its converter result, so the kinds 3 to 9
// leave the converter as they are.
constexpr bool SameNumber(int kind, int result) { return kind == result; }
static_assert(SameNumber(kKindPriceOnly, kResultTrade) && SameNumber(kKindOpenHighLow, kResultOpenHighLow) &&
              SameNumber(kKindBidAsk1, kResultBidAsk1) && SameNumber(kKindBidAsk23, kResultBidAsk23) &&
              SameNumber(kKindBidAsk45, kResultBidAsk45) && SameNumber(kKindTotals, kResultTotals) &&
              SameNumber(kKindSettlement, kResultSettlement));

// Kinds 10 and 11 are also used by 'x' and 'B', so the same numbers from a 'T' record need the
// shift to stay distinguishable as results.
bool IsHongKongShifted(char letter, int16_t kind) { return letter == 'T' && kind >= 10 && kind <= 14; }

}  // namespace

// The kept look-ups and the handlers survive a restart; a look-up is checked against the tables'
// version before each use.
void CFeedConverter::Start() {
    TheFeedClock().StartFromLocalTime();
    const platform::LocalTime now = platform::NowLocal();
    m_tradingDateTime = WallFields{now.year, now.month, now.day, now.hour, now.minute, now.second, now.weekday};
    m_initialised = false;
    m_stopped = false;
    m_kind = kKindNone;
    m_instrument = nullptr;
    m_snapshot = &m_unstored;
    m_news.Reset();
}

int16_t CFeedConverter::Convert(const uint8_t* frame, uint16_t length, int32_t* outValue, char* code) {
    if (m_stopped) return kResultNothing;
    *outValue = -1;
    m_kind = kKindNone;
    // The packet buffer holds 300 bytes; a longer frame is no packet of ours.
    if (frame == nullptr || length < 2 || length > kPacketBufferSize) return kResultNothing;
    int32_t control = 0;
    // Tested before decoding, so control frames are answered even before the first server time has
    // arrived.
    if (CheckAgentPacket(frame, length, &control) != 0) {
        *outValue = control;
        return kResultAgentControl;
    }
    if (DecodeFeedPacket(frame, length, &m_record) <= 0) return kResultNothing;
    // The one snapshot writer that takes no lock, while no other writes.
    const CSnapshotWriterGate::FeedSection section(TheStore().SnapshotGate());
    // Cleared before dispatching, so a record that fails before its look-up leaves PutBackUnstored
    // nothing to undo.
    m_instrument = nullptr;
    int index = -1;
    const int dispatched = Dispatch(m_record, &index);
    *outValue = dispatched;
    // An index of 0 or more is not enough: news records leave the kind at -1 and a server time
    // sets it to 0, so both end as kResultNothing. A trade that leaves the price at 0 is refused
    // as well.
    const bool stored = dispatched >= 0 && !(m_kind == kKindTrade && m_snapshot->latestPrice == 0) &&
                        // NOTE: a Hong Kong record its handler rejected changed
                        // nothing: nothing is written and the busy window is
                        // not asked for.
                        m_kind != kKindNone && m_kind != kKindNothing;
    if (!stored) {
        PutBackUnstored();
        return kResultNothing;
    }
    if (m_kind >= kKindSupportResistanceFile && m_kind <= kKindLastEconomyFile)
        return static_cast<int16_t>(m_kind - kEconomyKindToResult);
    return QuotePath(code);
}

// The refused state is copied to m_unstored first, because loading the published copy overwrites
// it and WorkingSnapshot() still has to show it.
void CFeedConverter::PutBackUnstored() {
    if (m_instrument == nullptr) return;
    CopySnapshotRecord(m_unstored, *m_snapshot);
    m_instrument->m_PublishedSnapshot.Load(*m_snapshot);
    m_snapshot = &m_unstored;
    m_instrument = nullptr;
}

int16_t CFeedConverter::QuotePath(char* code) {
    tagALL_CODE_INFO* instrument = m_instrument;
    // An instrument made inactive since the record's look-up takes no quote.
    if (instrument == nullptr || !instrument->m_nActive) {
        PutBackUnstored();
        return kResultNothing;
    }
    const int commodityType = m_commodityType;
    const int32_t unset = commodityType == 4 ? kNoValuePrice : 0;
    tagQUOTE_SNAPSHOT& s = *m_snapshot;
    // NOTE: the snapshot is packed, so its prices are assigned through it,
    // never bound to an int32_t reference at a misaligned address.
    auto takeLast = [&](int sourceIndex) {
        std::memcpy(s.sourceCodes[sourceIndex], s.sourceCodes[0], sizeof s.sourceCodes[0]);
        return s.latestPrice;
    };
    // The first price of a day fills all three: with 0 as unset, a last price of 100 gives open,
    // high and low 100, and a later 103 raises only the high. The source code travels with the
    // price.
    if (s.open == unset) s.open = takeLast(3);
    if (s.high == unset) s.high = takeLast(1);
    if (s.low == unset) s.low = takeLast(2);
    // Without this test an unset last price of 0 would pull a low of 100 down to 0.
    if (s.latestPrice != unset) {
        if (s.high < s.latestPrice) s.high = takeLast(1);
        if (s.low > s.latestPrice) s.low = takeLast(2);
    }
    ++s.counters[0];
    if (m_kind == kKindPriceOnly) ++s.counters[1];
    std::memcpy(code, s.code, kCodeLength);
    code[kCodeLength] = '\0';

    // Classification comes first, because the real-time trade and the tick both take the amount
    // and the volume mark it sets.
    if (m_kind == kKindTrade) {
        ClassifyTrade(commodityType);
        const std::string_view tradeCode(s.code, strnlen(s.code, sizeof s.code));
        TheStore().UpdateRealTimeTradeOf(*instrument, tradeCode, s);
        if (instrument->m_nTickRingOn == 1) AppendTradeTick(*instrument);
    }
    m_instrument = nullptr;
    TheStore().PublishWithCellsLocked(*instrument, commodityType);

    if (m_kind == kKindTrade) return kResultTrade;
    // The letter is tested too, since a 'T' record can carry the same kind number.
    if (m_kind == kKindPriceSources && m_record.Letter() == 'x') return kResultPriceSources;
    if (m_kind == kKindBidAskSteps && m_record.Letter() == 'B') return kResultBidAskSteps;
    if (IsHongKongShifted(m_record.Letter(), m_kind)) return static_cast<int16_t>(m_kind + kHongKongResultShift);
    return m_kind;
}

void CFeedConverter::ClassifyTrade(int commodityType) {
    tagQUOTE_SNAPSHOT& s = *m_snapshot;
    ++s.counters[1];
    if (commodityType == 1) {
        // For type 1 the amount is the change of the total since the previous trade, held within
        // the volume either way: from 1000 to 1030 with volume 20 gives 20, to 985 gives -15.
        // Without a previous total it is 0.
        const int64_t previous = ReadInt64At(s, kPreviousTotalAmountAt);
        int64_t change = previous == 0 ? 0 : s.totalAmount - previous;
        if (change > s.volume) change = s.volume;
        if (change < -s.volume) change = -s.volume;
        s.amount = change;
    }
    WriteInt64At(s, kPreviousTotalAmountAt, s.totalAmount);
    WriteInt64At(s, kPreviousTotalVolumeAt, s.totalVolume);

    // Inner and outer volume are counted only once both a bid and an ask have been received since
    // the flags were last cleared.
    if ((s.flag & kBidSetFlag) == 0 || (s.flag & kAskSetFlag) == 0) return;
    const bool noValueMark = commodityType == 4;
    const int32_t unset = noValueMark ? kNoValuePrice : 0;
    const bool bidSet = s.bid1 != unset;
    const bool askSet = s.ask1 != unset;
    if (!noValueMark) s.volumeFlag = 0;
    bool sellerInitiated;
    if (!bidSet && !askSet) return;
    // A trade belongs to the nearer side, and a tie to the seller. With bid 100 and ask 103, a
    // price of 101 is the seller's and 102 the buyer's. The subtraction is done in 64 bits so that
    // it cannot overflow.
    if (!bidSet)
        sellerInitiated = false;
    else if (!askSet)
        sellerInitiated = true;
    else
        sellerInitiated = !(int64_t{s.ask1} - s.latestPrice < int64_t{s.latestPrice} - s.bid1);
    if (!sellerInitiated) {
        s.outerVolume += s.volume;
        return;
    }
    // Added before the mark goes into the volume below; the other way round the bit would be
    // summed as volume.
    s.innerVolume += s.volume;
    if (s.volume == 0) return;
    if (noValueMark)
        s.volume |= kTradeMarkBit;
    else
        s.volumeFlag = 1;
}

void CFeedConverter::AppendTradeTick(tagALL_CODE_INFO& instrument) {
    const tagQUOTE_SNAPSHOT& s = *m_snapshot;
    TIK tick{};
    tick.year = s.year;
    tick.month = s.month;
    tick.day = s.day;
    tick.hour = s.hour;
    tick.minute = s.minute;
    tick.second = s.second;
    tick.price = s.latestPrice;
    tick.volume = s.volume;
    tick.volumeFlag = s.volumeFlag;
    tick.amount = s.amount;
    instrument.m_TickRing.Put(&tick);
}

CFeedConverter& TheConverter() {
    static CFeedConverter converter;
    return converter;
}

int16_t MainConver(int, const uint8_t* frame, uint16_t length, int32_t* outValue, char* code) {
    return TheConverter().Convert(frame, length, outValue, code);
}

void SetLastEconomyName(std::string_view name) {
    std::lock_guard lock(economyNameLock);
    lastEconomyName = name;
}

int32_t ClassifyEconomyFile(int16_t converterResult) {
    const std::string name = LastEconomyName();
    if (converterResult == kResultSupportResistanceFile) {
        static constexpr const char* kCurrencies[] = {"EUR", "GBP", "AUD", "JPY", "CHF", "CAD"};
        for (int i = 0; i < 6; ++i)
            if (platform::EqualsIgnoreCase(name, kCurrencies[i])) return i + 1;
        return -1;
    }
    if (!IsEconomyResult(converterResult)) return -1;
    static constexpr const char* kExtensions[] = {".dex", ".dyn", ".eve", ".frs", ".ele", ".hld"};
    int digit = 0;
    const std::string extension = name.size() > 8 ? name.substr(8) : std::string();
    for (int i = 0; i < 6; ++i)
        if (platform::EqualsIgnoreCase(extension, kExtensions[i])) digit = i + 1;
    // The extension's place becomes a ninth digit: "20240315.eve" gives 202403153. An unknown
    // extension gives the digit 0, and nine digits always fit the 32-bit result.
    const std::string number = name.substr(0, 8) + static_cast<char>('0' + digit);
    return static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10));
}
