/*
 * Turns the raw bytes of a history reply into ticks or bars and places them in the cached series
 * of one code. The two public methods choose a record type by kind and hand over to a template;
 * TickReply and BarReply supply the record sizes, the decoding and the time text, so that each
 * template needs one loop for both. MergeReplyRecords joins a reply to either end of the series,
 * while InsertReplyRecords puts the inner records of a reply into the middle. Both look the code
 * up first and then hold m_cacheLock over the whole change.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"

namespace {

// Signed, so that a negative length compares as smaller than the head and is turned away; against
// a plain size_t it would become a huge unsigned number.
constexpr int64_t kReplyHeadSize = sizeof(tagHISTORY_REPLY_HEAD);

// The dates a date-time parser of the user's locale accepts.
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be in range before it indexes kDaysInMonth: month 0 would read ahead of the
    // first element.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// For types 0 and 2 a negative amount loses its top bit instead of keeping its sign: 0x80000001
// becomes 1 and -1 becomes 2147483647. Other types keep the signed value.
int64_t WidenAmount(int32_t amount, int commodityType) {
    if ((commodityType == 0 || commodityType == 2) && amount < 0)
        return static_cast<int64_t>(static_cast<uint32_t>(amount) & 0x7FFFFFFFu);
    return amount;
}

// How one kind of reply record becomes a series record.
struct TickReply {
    using Series = TIK;
    static constexpr size_t kFullSize = sizeof(HISTORY_TIK_RECORD);
    static constexpr size_t kShortSize = kHistoryTikShortSize;

    static bool Decode(const char* bytes, size_t size, int commodityType, bool checkPrices, TIK& tick) {
        const auto record = ReadRecord<HISTORY_TIK_RECORD>(bytes, size);
        if (!IsValidDateTime(record.year, record.month, record.day, record.hour, record.minute, record.second))
            return false;
        // The merge asks for this check and the insert does not; commodity type 4 may have prices
        // below 1 in either case.
        if (checkPrices && commodityType != 4 && record.price < 1) return false;
        tick = TIK{};
        tick.year = record.year;
        tick.month = record.month;
        tick.day = record.day;
        tick.hour = record.hour;
        tick.minute = record.minute;
        tick.second = record.second;
        tick.price = record.price;
        // The low 31 bits are the volume, so 0x80000064 gives 100; the flag bit is masked out on
        // its own below.
        tick.volume = static_cast<int64_t>(static_cast<uint32_t>(record.volume) & 0x7FFFFFFFu);
        tick.volumeFlag = static_cast<uint32_t>(record.volume) & kVolumeFlagBit;
        tick.amount = WidenAmount(record.amount, commodityType);
        tick.flag = record.flag;
        // Holding is taken only from a full-size record of commodity type 7, and a negative one
        // becomes 0.
        tick.holding = size == kFullSize && commodityType == 7 && record.holding >= 0 ? record.holding : 0;
        return true;
    }
    static std::string TimeText(const TIK& tick, int) { return TickTimeText(tick); }
};

struct BarReply {
    using Series = stock;
    static constexpr size_t kFullSize = sizeof(HISTORY_BAR_RECORD);
    static constexpr size_t kShortSize = sizeof(OLD_STOCK);

    static bool Decode(const char* bytes, size_t size, int commodityType, bool checkPrices, stock& bar) {
        bar = ReadRecord<HISTORY_BAR_RECORD>(bytes, size);
        if (!IsValidDateTime(bar.year, bar.month, bar.day, bar.hour, bar.minute, 0)) return false;
        if (checkPrices && commodityType != 4 && (bar.open < 1 || bar.high < 1 || bar.low < 1 || bar.close < 1))
            return false;
        if (size != kFullSize || commodityType != 7 || bar.openInterest < 0) bar.openInterest = 0;
        return true;
    }
    static std::string TimeText(const stock& bar, int kind) {
        return kind == SERIES_DAY ? DayBarTimeText(bar) : BarTimeText(bar);
    }
};

template <typename Reply>
size_t RecordSize(const tagHISTORY_REPLY_HEAD& head) {
    return head.recordFormat == kReplyFormatShort ? Reply::kShortSize : Reply::kFullSize;
}

// Record i of a reply, or null when the reply ends before it.
const char* RecordAt(const char* reply, int length, size_t recordSize, int64_t i) {
    // Computed in 64 bits, so that a large index does not overflow an int. With 20-byte records,
    // record 2 covers bytes 40 to 59 after the head and needs a length of at least the head plus
    // 60; a cut-off record counts as missing.
    const int64_t end = kReplyHeadSize + (i + 1) * static_cast<int64_t>(recordSize);
    return end <= length ? reply + end - static_cast<int64_t>(recordSize) : nullptr;
}

std::vector<TIK>& HistoryOf(HISTORY_TIK_CACHE& entry) { return entry.historyTicks; }
std::vector<stock>& HistoryOf(HISTORY_BAR_CACHE& entry) { return entry.historyBars; }

}  // namespace

int CManageHistoryData::MergeHistoryReply(std::string_view code, std::string_view, const char* reply, int length,
                                          int kind, int mode, std::string* first, std::string* last, int* count) {
    if (kind == SERIES_TICK) return MergeReplyRecords<TickReply>(code, reply, length, kind, mode, first, last, count);
    if (kind >= SERIES_MINUTE && kind <= SERIES_TIME)
        return MergeReplyRecords<BarReply>(code, reply, length, kind, mode, first, last, count);
    return 0;
}

// Takes kind before length, the reverse of MergeHistoryReply; both are int, so a swapped call
// still compiles. The kinds end at SERIES_DAY here, while the merge goes on to SERIES_TIME.
int CManageHistoryData::InsertHistoryReply(std::string_view code, std::string_view, const char* reply, int kind,
                                           int length, int mode, std::string*, std::string*, int* count,
                                           int* position) {
    if (kind == SERIES_TICK) return InsertReplyRecords<TickReply>(code, reply, length, kind, mode, count, position);
    if (kind >= SERIES_MINUTE && kind <= SERIES_DAY)
        return InsertReplyRecords<BarReply>(code, reply, length, kind, mode, count, position);
    return 0;
}

template <typename Reply>
int CManageHistoryData::MergeReplyRecords(std::string_view code, const char* reply, int length, int kind, int mode,
                                          std::string* first, std::string* last, int* count) {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!reply || !info) return 0;
    const int commodityType = GetCommodityType(info);

    std::lock_guard lock(m_cacheLock);
    auto* entry = [&]() {
        if constexpr (std::is_same_v<Reply, TickReply>) return FindTikEntry(code.substr(0, kCodeLength));
        else return FindBarEntry(code.substr(0, kCodeLength), kind);
    }();
    if (!entry || entry->merging == 1) return 0;
    // Each return from here on has to clear the flag again, or later merges for this entry would
    // give up at the check above.
    entry->merging = 1;
    // NOTE: a reply too short for its head carries nothing to merge.
    if (length < kReplyHeadSize) {
        entry->merging = 0;
        return 0;
    }
    const auto head = ReadRecord<tagHISTORY_REPLY_HEAD>(reply);
    if (head.status == kReplyStatusNoData) {
        entry->merging = 0;
        return 0;
    }
    // This is the count the head announces, not the number stored; skipped or cut-off records make
    // the two differ.
    if (count) *count = head.recordCount;
    auto& history = HistoryOf(*entry);
    const size_t held = history.size();
    const size_t recordSize = RecordSize<Reply>(head);
    constexpr bool isTick = std::is_same_v<Reply, TickReply>;

    int64_t startAt = 0;
    if (isTick && head.recordCount > kReplyTickLimit) startAt = head.recordCount - kReplyTickLimit;
    size_t stored = 0;
    for (int64_t i = startAt; i < head.recordCount && (mode == 0 || mode == 1); ++i) {
        const char* bytes = RecordAt(reply, length, recordSize, i);
        if (!bytes) break;
        if (isTick && history.size() >= static_cast<size_t>(kReplyTickLimit)) break;
        typename Reply::Series record;
        if (!Reply::Decode(bytes, recordSize, commodityType, true, record)) continue;
        // held is the size before the loop, so an empty series is filled by appending in both
        // modes. Otherwise mode 0 puts the reply in front, with stored as the next slot: A, B
        // merged into C, D gives A, B, C, D. Mode 1 continues the end, and record 0 of the reply
        // overwrites the last one held: B', C merged into A, B gives A, B', C.
        if (held == 0) history.push_back(record);
        else if (mode == 1 && i == 0) history.back() = record;
        else if (mode == 1) history.push_back(record);
        else history.insert(history.begin() + static_cast<std::ptrdiff_t>(stored), record);
        ++stored;
        // Set only when record 0 itself is stored; if it is rejected or left out, the caller's
        // text stays as it was.
        if (i == 0 && first) *first = Reply::TimeText(record, kind);
    }
    // Taken from the series, not from the reply: after a mode 0 merge into a filled series it is
    // the end that was held before.
    if (!history.empty() && last) *last = Reply::TimeText(history.back(), kind);
    entry->merging = 0;
    return static_cast<int>(history.size());
}

template <typename Reply>
int CManageHistoryData::InsertReplyRecords(std::string_view code, const char* reply, int length, int kind, int mode,
                                           int* count, int* position) {
    const tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!reply || !info || length < kReplyHeadSize) return 0;
    const int commodityType = GetCommodityType(info);

    std::lock_guard lock(m_cacheLock);
    auto* entry = [&]() {
        if constexpr (std::is_same_v<Reply, TickReply>) return FindTikEntry(code.substr(0, kCodeLength));
        else return FindBarEntry(code.substr(0, kCodeLength), kind);
    }();
    if (!entry) return 0;
    const auto head = ReadRecord<tagHISTORY_REPLY_HEAD>(reply);
    if (head.status == kReplyStatusNoData) return 0;
    if (count) *count = head.recordCount;
    auto& history = HistoryOf(*entry);
    const size_t held = history.size();
    int p = position ? *position : 0;
    const size_t recordSize = RecordSize<Reply>(head);
    constexpr bool isTick = std::is_same_v<Reply, TickReply>;

    // The first and the last record of the reply are already held.
    for (int64_t i = 1; i < static_cast<int64_t>(head.recordCount) - 1; ++i) {
        const char* bytes = RecordAt(reply, length, recordSize, i);
        if (!bytes) break;
        typename Reply::Series record;
        if (!Reply::Decode(bytes, recordSize, commodityType, false, record)) continue;
        // NOTE: the oldest tick makes room only for a record that is stored;
        // a reply in another mode stores nothing and so takes nothing away.
        if (mode != 0) continue;
        if (isTick && history.size() >= static_cast<size_t>(kReplyTickLimit)) history.erase(history.begin());
        if (held == 0) {
            history.push_back(record);
            continue;
        }
        // The position names the record to insert after: starting from 4, three inner records go
        // to 5, 6 and 7, and 7 is handed back. The clamp below keeps the iterator valid when the
        // position lies outside the series.
        p = p + 1;
        const auto at = static_cast<size_t>(std::clamp<int64_t>(p, 0, static_cast<int64_t>(history.size())));
        history.insert(history.begin() + static_cast<std::ptrdiff_t>(at), record);
    }
    if (position) *position = p;
    return static_cast<int>(history.size());
}
