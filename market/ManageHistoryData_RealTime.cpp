/*
 * Carries live quotes into the cached series of a code and changes nothing when the entry is
 * missing or not active. Ticks pile up in newTicks, day bars go straight into historyBars, and the
 * minute, half-hour and time-sharing series each keep one forming bar in currentBar, which
 * FollowQuote opens, extends or replaces. TickIntoCache, LiveBarIntoCache and TimeBarIntoCache
 * expect m_cacheLock to be held by their caller. UpdateRealTimeTrade offers one quote to the ticks
 * and the forming bars under a single hold of that lock.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "market/ManageHistoryData.h"

namespace {

std::string_view TrimTrailingSpace(std::string_view code) {
    return FixedFieldText(code, kTrimWhiteSpace);
}

// A bar opened by a quote; it keeps the open interest of the bar it replaces.
stock NewBar(const tagQUOTE_SNAPSHOT& snapshot, int minute, bool amountType, int64_t openInterest) {
    stock bar{};
    bar.year = snapshot.year;
    bar.month = snapshot.month;
    bar.day = snapshot.day;
    bar.hour = snapshot.hour;
    bar.minute = static_cast<uint8_t>(minute);
    bar.open = bar.high = bar.low = bar.close = snapshot.latestPrice;
    bar.volume = snapshot.volume;
    bar.amount = amountType ? snapshot.amount : snapshot.totalAmount;
    bar.openInterest = openInterest;
    return bar;
}

// Volume is added in either case, so a quote must be merged only once. The amount depends on
// amountType: with it, amounts of 100 and then 40 give 140; without it, totals of 5000 and then
// 5040 leave 5040.
void MergeQuote(stock& bar, const tagQUOTE_SNAPSHOT& snapshot, bool amountType) {
    if (snapshot.latestPrice > bar.high) bar.high = snapshot.latestPrice;
    if (snapshot.latestPrice < bar.low) bar.low = snapshot.latestPrice;
    bar.close = snapshot.latestPrice;
    bar.volume += snapshot.volume;
    bar.amount = amountType ? bar.amount + snapshot.amount : snapshot.totalAmount;
}

std::string DateText(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

bool FitsDateText(int year, int month, int day) { return year >= 0 && year <= 9999 && month <= 99 && day <= 99; }

// How two dates order as their "%04d%02d%02d" texts; as numbers where every
// field fills its width, which is every date the feed gives.
int CompareDates(const stock& bar, const tagQUOTE_SNAPSHOT& quote) {
    if (FitsDateText(bar.year, bar.month, bar.day) && FitsDateText(quote.year, quote.month, quote.day)) {
        // 2024, 3, 15 becomes 20240315; the largest date that passes the test above is 99999999,
        // which fits an int.
        const int first = (bar.year * 100 + bar.month) * 100 + bar.day;
        const int second = (quote.year * 100 + quote.month) * 100 + quote.day;
        return first < second ? -1 : first > second ? 1 : 0;
    }
    return DateText(bar.year, bar.month, bar.day).compare(DateText(quote.year, quote.month, quote.day));
}

enum class Period { Minute, HalfHour };

bool IsSamePeriod(const stock& bar, const tagQUOTE_SNAPSHOT& snapshot, Period period) {
    if (bar.hour != snapshot.hour) return false;
    // Minutes 0 to 29 give 0 and 30 to 59 give 1, so 10:29 and 10:30 fall apart; the hour test
    // above keeps 10:05 and 11:05 from matching.
    return period == Period::Minute ? bar.minute == snapshot.minute : bar.minute / 30 == snapshot.minute / 30;
}

// Keeps the forming bar of an active entry: the first quote opens it, a
// quote of the same period merges into it, a later period replaces it.
void FollowQuote(HISTORY_BAR_CACHE& entry, const tagQUOTE_SNAPSHOT& snapshot, Period period, bool amountType) {
    // A half-hour bar is stamped with the start of its period: minute 47 becomes 30, minute 12
    // becomes 0.
    const int minute = period == Period::Minute ? snapshot.minute : snapshot.minute / 30 * 30;
    if (entry.currentBar.empty()) {
        entry.currentBarState = -1;
        entry.currentBar.push_back(NewBar(snapshot, minute, amountType, 0));
    } else if (stock& bar = entry.currentBar.front(); IsSamePeriod(bar, snapshot, period)) {
        MergeQuote(bar, snapshot, amountType);
    } else {
        // bar is still the old bar while the arguments are read, so its open interest is passed on
        // before the assignment overwrites it.
        bar = NewBar(snapshot, minute, amountType, bar.openInterest);
    }
    entry.currentBarState = 0;
}

}  // namespace

int CManageHistoryData::AddRealTimeTik(std::string_view code, tagQUOTE_SNAPSHOT snapshot) {
    code = TrimTrailingSpace(code);
    std::lock_guard lock(m_cacheLock);
    return TickIntoCache(code, snapshot);
}

int CManageHistoryData::UpdateRealTimeMinute(std::string_view code, tagQUOTE_SNAPSHOT snapshot) {
    return UpdateLiveBar(code, snapshot, SERIES_MINUTE);
}

int CManageHistoryData::UpdateRealTimeMin30(std::string_view code, tagQUOTE_SNAPSHOT snapshot) {
    return UpdateLiveBar(code, snapshot, SERIES_MIN30);
}

int CManageHistoryData::UpdateLiveBar(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, int kind) {
    code = TrimTrailingSpace(code);
    // Asked before m_cacheLock is taken, so that this lookup does not run under the cache lock;
    // UpdateRealTimeTime keeps the same order.
    const bool amountType = IsAmountType(code) != 0;
    std::lock_guard lock(m_cacheLock);
    return LiveBarIntoCache(code, snapshot, kind, amountType);
}

int CManageHistoryData::UpdateRealTimeTime(std::string_view code, tagQUOTE_SNAPSHOT snapshot) {
    code = TrimTrailingSpace(code);
    if (IsOutsideSessionBreak(code, &snapshot) == 0) return 0;
    const bool amountType = IsAmountType(code) != 0;
    std::lock_guard lock(m_cacheLock);
    return TimeBarIntoCache(code, snapshot, amountType);
}

void CManageHistoryData::UpdateRealTimeTrade(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot) {
    code = TrimTrailingSpace(code);
    std::shared_lock lock(m_codeTablesLock);
    const tagALL_CODE_INFO* info = FindCodeInfoUnlocked(code);
    // An unknown code passes null and can still get its tick and live bars, but no time-sharing
    // bar. The lock goes along so that it can be released early.
    TradeIntoCaches(info ? info->m_pDetail.get() : nullptr, code, snapshot, &lock);
}

void CManageHistoryData::UpdateRealTimeTradeOf(const tagALL_CODE_INFO& info, std::string_view code,
                                               const tagQUOTE_SNAPSHOT& snapshot) {
    // NOTE: the detail record is read without the tables' lock: every writer
    // of the tables holds the gate the caller is in.
    TradeIntoCaches(info.m_pDetail.get(), TrimTrailingSpace(code), snapshot, nullptr);
}

void CManageHistoryData::TradeIntoCaches(const tagCODE_DETAIL_INFO* detail, std::string_view code,
                                         const tagQUOTE_SNAPSHOT& snapshot,
                                         std::shared_lock<std::shared_mutex>* tablesLock) {
    const bool known = detail != nullptr;
    bool amountType = false;
    char sessions[sizeof(tagCODE_DETAIL_INFO::sessions)];
    if (known) {
        const int type = detail->commodityType;
        amountType = type == 0 || type == 2;
        // Copied because the detail record may change once the tables' lock is released below; the
        // copy is filled, and later read, only when the detail is known.
        std::memcpy(sessions, detail->sessions, sizeof sessions);
    }
    // Released before m_cacheLock is taken, so this path does not hold both at once. The caller's
    // shared_lock then no longer owns the mutex, and its destructor leaves it alone.
    if (tablesLock) tablesLock->unlock();
    std::lock_guard lock(m_cacheLock);
    TickIntoCache(code, snapshot);
    LiveBarIntoCache(code, snapshot, SERIES_MINUTE, amountType);
    LiveBarIntoCache(code, snapshot, SERIES_MIN30, amountType);
    // NOTE: the sessions are read only while some time-sharing series is cached.
    if (known && !m_TimeCache.empty() && IsOutsideBreakOf(sessions, &snapshot) != 0)
        TimeBarIntoCache(code, snapshot, amountType);
}

int CManageHistoryData::TickIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot) {
    HISTORY_TIK_CACHE* entry = FindTikEntry(code);
    if (!entry || entry->active != 1) return 0;
    TIK tick{};
    tick.year = snapshot.year;
    tick.month = snapshot.month;
    tick.day = snapshot.day;
    tick.hour = snapshot.hour;
    tick.minute = snapshot.minute;
    tick.second = snapshot.second;
    tick.price = snapshot.latestPrice;
    tick.volume = snapshot.volume;
    tick.amount = snapshot.amount;
    entry->newTicks.push_back(tick);
    return 1;
}

int CManageHistoryData::LiveBarIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, int kind,
                                         bool amountType) {
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, kind);
    if (!entry || entry->active != 1) return 0;
    FollowQuote(*entry, snapshot, kind == SERIES_MIN30 ? Period::HalfHour : Period::Minute, amountType);
    return 1;
}

int CManageHistoryData::TimeBarIntoCache(std::string_view code, const tagQUOTE_SNAPSHOT& snapshot, bool amountType) {
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, SERIES_TIME);
    if (!entry || entry->active != 1) return 0;
    if (!entry->currentBar.empty()) {
        const stock& bar = entry->currentBar.front();
        // The date is settled before FollowQuote, whose period test sees the hour and minute
        // alone. A bar of 20240314 and a quote of 20240315 give a negative order and start a new
        // bar, even at the same time of day.
        const int order = CompareDates(bar, snapshot);
        // A quote dated before the bar is dropped; the result is still 1, which tells only that an
        // active entry exists.
        if (order > 0) return 1;
        if (order < 0) {
            entry->currentBar.front() = NewBar(snapshot, snapshot.minute, amountType, bar.openInterest);
            entry->currentBarState = 0;
            return 1;
        }
    }
    FollowQuote(*entry, snapshot, Period::Minute, amountType);
    return 1;
}

// Works on historyBars, not on currentBar, and takes the day bar whole instead of merging it. Only
// the date of the last bar is compared: after 20240315, another bar of that date overwrites it and
// a bar of any other date is appended, so days have to arrive in order. The code is looked up as
// given, without the trimming the quote methods do.
int CManageHistoryData::UpdateRealTimeDay(std::string_view code, const stock& dayBar) {
    std::lock_guard lock(m_cacheLock);
    HISTORY_BAR_CACHE* entry = FindBarEntry(code, SERIES_DAY);
    if (!entry || entry->active != 1) return 0;
    auto& bars = entry->historyBars;
    if (!bars.empty() && bars.back().year == dayBar.year && bars.back().month == dayBar.month &&
        bars.back().day == dayBar.day)
        bars.back() = dayBar;
    else
        bars.push_back(dayBar);
    return 1;
}
