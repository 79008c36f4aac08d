/*
 * Reads and writes an instrument's latest quote and merges packets of history replies into it. A
 * writer takes the snapshot gate, finds the instrument, changes its working snapshot and then
 * publishes it, while readers load the published copy instead of the working one. A reply record
 * as new as the held quote or newer replaces it; an older one fills gaps and widens the high-low
 * range.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "market/CodeText.h"
#include "market/ManageHistoryData.h"
#include "market/SnapshotCopy.h"
#include "platform/Clock.h"

namespace {

constexpr char kReplyMagic[] = "LUMEK";
constexpr size_t kReplyHeadSize = sizeof(tagHISTORY_REPLY_HEAD);

// With the flag bit set, the lower 31 bits count units of 10000: 25 with the flag gives 250000.
// The cast comes before the multiplication because the product can exceed 32 bits.
int64_t UnpackVolume(int32_t packed) {
    const auto bits = static_cast<uint32_t>(packed);
    return bits & kVolumeFlagBit ? static_cast<int64_t>(bits & 0x7FFFFFFFu) * 10000 : static_cast<int64_t>(packed);
}

// For types 0 and 2 a negative amount is read as 31 bits with the top bit dropped: 0x80000005
// becomes 5. For other types the sign is kept and the amount stays negative.
int64_t WidenAmount(int32_t amount, int commodityType) {
    if ((commodityType == 0 || commodityType == 2) && amount < 0)
        return static_cast<int64_t>(static_cast<uint32_t>(amount) & 0x7FFFFFFFu);
    return amount;
}

// Drops the bit without scaling, unlike UnpackVolume. For the traded volume the bit is not lost:
// it is stored beside the number in `volumeFlag`.
int64_t ClearTopBit(int32_t value) { return static_cast<int64_t>(static_cast<uint32_t>(value) & 0x7FFFFFFFu); }

bool IsDated(const tagQUOTE_SNAPSHOT& snapshot) {
    return snapshot.year != 0 && snapshot.month != 0 && snapshot.day != 0;
}

bool IsDated(const SNAPSHOT_REPLY_RECORD& record) { return record.year > 0 && record.month != 0 && record.day != 0; }

// A snapshot without a date counts as 1 January 1980.
int64_t SnapshotTime(const tagQUOTE_SNAPSHOT& snapshot) {
    // The early date lets a record dated later count as newer than a snapshot that has no quote
    // yet.
    platform::LocalTime time{};
    if (!IsDated(snapshot)) {
        time.year = 1980;
        time.month = 1;
        time.day = 1;
    } else {
        time = {snapshot.year, snapshot.month, snapshot.day, snapshot.hour, snapshot.minute, snapshot.second};
    }
    return platform::FromLocal(time);
}

int64_t RecordTime(const SNAPSHOT_REPLY_RECORD& record) {
    return platform::FromLocal({record.year, record.month, record.day, record.hour, record.minute, record.second});
}

// A source text of two or more characters sets both letters; a shorter one
// only as many as it has.
void StoreSourceCode(char* letters, const char* source) {
    const std::string text = FieldText(source, 5);
    for (size_t i = 0; i < 2 && i < text.size(); ++i) letters[i] = text[i];
}

// Two values mean "no price", and both must be tested before a price is compared or kept.
bool IsEmptyPrice(int32_t price) { return price == 0 || price == kNoValuePrice; }

std::string PriceText(int32_t price, int decimals) {
    // The stored price is a whole number: 12345 with 2 decimals is divided by 100 and gives
    // "123.45".
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(price) / static_cast<double>(scale));
    return text;
}

// Overwrites without looking at what is held, zeros included, so the caller must first have
// settled that the record is not older. `validMark` and `decimals` are not written here and keep
// their values.
void StoreWholeRecord(tagQUOTE_SNAPSHOT& snapshot, const SNAPSHOT_REPLY_RECORD& record, int commodityType) {
    snapshot.year = record.year;
    snapshot.month = record.month;
    snapshot.day = record.day;
    snapshot.hour = record.hour;
    snapshot.minute = record.minute;
    snapshot.second = record.second;
    StoreSourceCode(snapshot.sourceCodes[0], record.sourceLatest);
    StoreSourceCode(snapshot.sourceCodes[1], record.sourceHigh);
    StoreSourceCode(snapshot.sourceCodes[2], record.sourceLow);
    snapshot.sideValues[0] = record.sideValues[0];
    snapshot.sideValues[1] = record.sideValues[1];
    snapshot.latestPrice = record.latestPrice;
    snapshot.price2 = record.price2;
    snapshot.open = record.open;
    snapshot.high = record.high;
    snapshot.low = record.low;
    snapshot.previousClose = record.previousClose;
    snapshot.volume = ClearTopBit(record.volume);
    snapshot.volumeFlag = static_cast<uint32_t>(record.volume) & kVolumeFlagBit;
    snapshot.amount = WidenAmount(record.amount, commodityType);
    snapshot.totalVolume = record.totalVolume;
    snapshot.totalAmount = record.totalAmount;
    snapshot.settlementPrice = record.settlementPrice;
    snapshot.innerVolume = ClearTopBit(record.innerVolume);
    snapshot.outerVolume = ClearTopBit(record.outerVolume);
    snapshot.bid1 = record.bids[0];
    snapshot.bidVolume1 = UnpackVolume(record.bidVolumes[0]);
    snapshot.ask1 = record.asks[0];
    snapshot.askVolume1 = UnpackVolume(record.askVolumes[0]);
    // The first level has fields of its own, so the record's levels 1 to 4 go to entries 0 to 3 of
    // the snapshot's arrays.
    for (int level = 0; level < 4; ++level) {
        snapshot.bids[level] = record.bids[level + 1];
        snapshot.bidVolumes[level] = UnpackVolume(record.bidVolumes[level + 1]);
        snapshot.asks[level] = record.asks[level + 1];
        snapshot.askVolumes[level] = UnpackVolume(record.askVolumes[level + 1]);
    }
    snapshot.counters[0] = record.counters[0];
    snapshot.counters[1] = record.counters[1];
    snapshot.flag = record.flag;
}

// The snapshot already holds a newer quote: the record only widens the range
// and fills what is empty. NOTE: an empty price of the record never replaces
// a held one, so an empty record leaves a live quote as it was.
void FillFromOlderRecord(tagQUOTE_SNAPSHOT& snapshot, const SNAPSHOT_REPLY_RECORD& record, int commodityType) {
    // The one price here that replaces a held value outright: a usable previous close is taken
    // even when the snapshot already has one.
    if (!IsEmptyPrice(record.previousClose)) snapshot.previousClose = record.previousClose;
    // A held high of 105 rises to 107 from the record but is not lowered by 103; the low works the
    // other way round.
    if (!IsEmptyPrice(record.high) && record.high > snapshot.high) snapshot.high = record.high;
    if (!IsEmptyPrice(record.low) && record.low < snapshot.low) snapshot.low = record.low;
    for (int i = 0; i < 2; ++i)
        if (snapshot.sideValues[i] == 0) snapshot.sideValues[i] = record.sideValues[i];
    if (snapshot.settlementPrice == 0) snapshot.settlementPrice = record.settlementPrice;
    // Packed fields are read and written by value, never through a reference.
    const auto filledPrice = [](int32_t held, int32_t value) { return IsEmptyPrice(held) ? value : held; };
    // For quantities zero alone means empty. A held value other than zero stays, whether the
    // record's is larger or smaller.
    const auto filledVolume = [](int64_t held, int64_t value) { return held == 0 ? value : held; };
    snapshot.latestPrice = filledPrice(snapshot.latestPrice, record.latestPrice);
    snapshot.price2 = filledPrice(snapshot.price2, record.price2);
    snapshot.open = filledPrice(snapshot.open, record.open);
    snapshot.bid1 = filledPrice(snapshot.bid1, record.bids[0]);
    snapshot.ask1 = filledPrice(snapshot.ask1, record.asks[0]);
    // Volume and flag are taken together, since the flag belongs to the volume it came with; a
    // held volume must not end up with the record's flag.
    if (snapshot.volume == 0) {
        snapshot.volume = ClearTopBit(record.volume);
        snapshot.volumeFlag = static_cast<uint32_t>(record.volume) & kVolumeFlagBit;
    }
    snapshot.amount = filledVolume(snapshot.amount, WidenAmount(record.amount, commodityType));
    snapshot.totalVolume = filledVolume(snapshot.totalVolume, record.totalVolume);
    snapshot.totalAmount = filledVolume(snapshot.totalAmount, record.totalAmount);
    snapshot.innerVolume = filledVolume(snapshot.innerVolume, ClearTopBit(record.innerVolume));
    snapshot.outerVolume = filledVolume(snapshot.outerVolume, ClearTopBit(record.outerVolume));
    snapshot.bidVolume1 = filledVolume(snapshot.bidVolume1, UnpackVolume(record.bidVolumes[0]));
    snapshot.askVolume1 = filledVolume(snapshot.askVolume1, UnpackVolume(record.askVolumes[0]));
    for (int level = 0; level < 4; ++level) {
        snapshot.bids[level] = filledPrice(snapshot.bids[level], record.bids[level + 1]);
        snapshot.asks[level] = filledPrice(snapshot.asks[level], record.asks[level + 1]);
        snapshot.bidVolumes[level] = filledVolume(snapshot.bidVolumes[level], UnpackVolume(record.bidVolumes[level + 1]));
        snapshot.askVolumes[level] = filledVolume(snapshot.askVolumes[level], UnpackVolume(record.askVolumes[level + 1]));
    }
}

void StoreOptionBlock(OPTION_BLOCK& options, const SNAPSHOT_REPLY_RECORD& record, int commodityType, bool fullMode,
                      int decimals) {
    // Type 7 alone carries option values. For the others the block is reset on each call, so
    // nothing from an earlier use stays behind.
    if (commodityType != 7) {
        options.spotHolding = 0;
        options.thirdQuantity = 0;
        CopyField(options.previousSettlement, sizeof options.previousSettlement, "0");
        return;
    }
    const std::string settlement = PriceText(record.previousSettlementPrice, decimals);
    // A whole record sets all three fields and turns a negative holding into 0.
    if (fullMode) {
        options.spotHolding = record.spotHolding < 0 ? 0 : record.spotHolding;
        options.thirdQuantity = record.thirdQuantity;
        CopyField(options.previousSettlement, sizeof options.previousSettlement, settlement);
        return;
    }
    if (options.spotHolding == 0) options.spotHolding = record.spotHolding;
    if (options.thirdQuantity == 0) options.thirdQuantity = record.thirdQuantity;
    if (options.previousSettlement[0])
        CopyField(options.previousSettlement, sizeof options.previousSettlement, settlement);
}

}  // namespace

// Mode 1 reads and mode 0 writes; another mode returns 1 with nothing touched. A read returns 1
// only for a snapshot with the valid mark, and a write returns 1 once the quote is stored and
// published.
int CManageHistoryData::AccessSnapshot(const char* code, tagQUOTE_SNAPSHOT* snapshot, int mode, int* index) {
    if (mode != 0 && mode != 1) return 1;
    if (mode == 1) {
        // Set before the look-up, so a failed read leaves 0 and not the caller's old index. The
        // return value must be checked, because 0 is also a real index.
        if (index) *index = 0;
        if (!code || !snapshot) return 0;
        int found = -1;
        tagALL_CODE_INFO* info = FindCodeWithIndex(code, &found);
        if (!info || !info->m_nActive || !info->m_pSnapshot) return 0;
        // Loaded before the mark is tested: the caller's snapshot is overwritten even when the
        // result is then 0.
        info->m_PublishedSnapshot.Load(*snapshot);
        if (index) *index = found;
        return snapshot->validMark == kSnapshotValidMark ? 1 : 0;
    }

    // An unmarked snapshot is turned away before the gate is taken, so it cannot reach the stored
    // quote or hold up other writers.
    if (!snapshot || snapshot->validMark != kSnapshotValidMark) return 0;
    // The gate comes before the table lock that InstrumentToWrite takes, the same order as in
    // DecodeSnapshotPacket. Reversing it in one place could deadlock the two.
    std::lock_guard lock(m_snapshotGate);
    int commodityType = -1;
    tagALL_CODE_INFO* info = InstrumentToWrite(code, index, &commodityType);
    if (!info || !info->m_nActive || !info->m_pSnapshot) return 0;
    // NOTE: the write, its publication and the cell block's hand-over share
    // one turn of the gate, so the block still ends with the snapshot
    // written last.
    CopySnapshotRecord(*info->m_pSnapshot, *snapshot);
    PublishWithCellsLocked(*info, commodityType);
    return 1;
}

// Unlike in InstrumentToWrite, both out pointers must be non-null. They are written only when the
// code is found, and the type is -1 for an instrument without a detail record.
tagALL_CODE_INFO* CManageHistoryData::FindCodeForWriter(std::string_view code, int* index, int* commodityType) const {
    // NOTE: no lock: every writer of the tables holds the gate this writer is in.
    const int found = FindCodeUnlocked(code, nullptr);
    if (found < 0) return nullptr;
    tagALL_CODE_INFO* info = m_CodeInfos[found].get();
    *index = found;
    *commodityType = info->m_pDetail ? info->m_pDetail->commodityType : -1;
    return info;
}

tagALL_CODE_INFO* CManageHistoryData::InstrumentToWrite(const char* code, int* index, int* commodityType) const {
    // This lock ends on return while the caller goes on using the pointer. That holds because the
    // caller is inside the gate, which writers of the tables need too.
    std::shared_lock lock(m_codeTablesLock);
    const auto withType = [commodityType](tagALL_CODE_INFO* info) {
        *commodityType = info->m_pDetail ? info->m_pDetail->commodityType : -1;
        return info;
    };
    if (index && *index >= 0) {
        // An index past the end fails at once, even with a usable code. Only a negative index, or
        // one whose instrument has another code, leads on to the look-up by code. With a null code
        // the index alone decides.
        if (*index >= static_cast<int>(m_CodeInfos.size())) return nullptr;
        tagALL_CODE_INFO* info = m_CodeInfos[*index].get();
        // NOTE: an index kept across a reload may name another instrument
        // now; the quote then goes to the instrument of its code.
        if (!code || CodeKeyView({info->m_szCode, strnlen(info->m_szCode, kCodeLength)}) ==
                         CodeKeyView({code, strnlen(code, kCodeLength)}))
            return withType(info);
    }
    if (!code) return nullptr;
    const int found = FindCodeUnlocked(code, nullptr);
    if (found < 0) return nullptr;
    // Hands the current place back to the caller: if index 5 now names another instrument and the
    // code is found at 8, the caller's index becomes 8 and the next write matches directly.
    if (index) *index = found;
    return withType(m_CodeInfos[found].get());
}

bool CManageHistoryData::CopySnapshot(const tagALL_CODE_INFO* info, tagQUOTE_SNAPSHOT* out) const {
    if (!info || !info->m_pSnapshot || !out) return false;
    // Loads the published copy, since a writer may be halfway through the working one.
    // `m_pSnapshot` is tested only for being there, and the valid mark is left for the caller to
    // check.
    info->m_PublishedSnapshot.Load(*out);
    return true;
}

int CManageHistoryData::DecodeSnapshotPacket(const char* reply, int length, int* count) {
    // NOTE: a reply too short for its head is refused like one without the
    // magic: its count cannot be read.
    if (!reply || length < static_cast<int>(kReplyHeadSize) || std::memcmp(reply, kReplyMagic, 5) != 0) return 0;
    const auto head = ReadRecord<tagHISTORY_REPLY_HEAD>(reply);
    // This is the count the head announces, not the number decoded. Records cut off, without a
    // code or of unknown instruments are still in it.
    if (count) *count = head.recordCount;
    const size_t recordSize = head.recordFormat == kReplyFormatShort ? kSnapshotReplyShortSize : sizeof(SNAPSHOT_REPLY_RECORD);
    // The gate before the look-ups, as every writer takes it.
    std::lock_guard lock(m_snapshotGate);

    for (int64_t i = 0; i < head.recordCount; ++i) {
        // Worked out in 64 bits so that a large announced count cannot overflow before it is
        // compared with the length.
        const int64_t recordEnd = static_cast<int64_t>(kReplyHeadSize) + (i + 1) * static_cast<int64_t>(recordSize);
        // A cut-off last record is not read. If five are announced and the bytes hold three and a
        // half, three are handled and the result is still 1.
        if (recordEnd > length) break;
        const auto record = ReadRecord<SNAPSHOT_REPLY_RECORD>(reply + recordEnd - recordSize, recordSize);
        const std::string code = FieldText(record.code, sizeof record.code);
        if (code.empty()) continue;
        tagALL_CODE_INFO* info = FindCodeWithIndex(code, nullptr);
        if (!info || !info->m_pSnapshot || !info->m_pDetail) continue;
        // AccessSnapshot turns away inactive instruments, so a reply record opens this one for its
        // reads and writes. Other non-zero states are kept.
        if (info->m_nActive == 0) info->m_nActive = 1;
        const int commodityType = GetCommodityType(info);
        {
            tagQUOTE_SNAPSHOT& snapshot = *info->m_pSnapshot;
            // NOTE: a record without a date is whole only for a snapshot that
            // has no quote yet; over a live one it could only undo the feed.
            const bool fullMode =
                IsDated(record) ? RecordTime(record) >= SnapshotTime(snapshot) : !IsDated(snapshot);
            // The choice is made before this call because the call overwrites the date it rests
            // on. Against a held 10:00:05, a record of 10:00:05 replaces the quote and one of
            // 10:00:04 only fills it.
            if (fullMode) StoreWholeRecord(snapshot, record, commodityType);
            else FillFromOlderRecord(snapshot, record, commodityType);
            // A short record leaves the option block as it was, even when it replaces the whole
            // quote.
            if (recordSize == sizeof(SNAPSHOT_REPLY_RECORD))
                StoreOptionBlock(info->m_pDetail->options, record, commodityType, fullMode,
                                 static_cast<int8_t>(snapshot.decimals));
        }
        // Comes after all changes to this record and still inside the gate. Publishing goes record
        // by record, so readers can see some instruments of a packet updated before others.
        PublishWithCellsLocked(*info, commodityType);
    }
    return 1;
}
