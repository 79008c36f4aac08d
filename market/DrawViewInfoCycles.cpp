// Derived cycles of a chart and the merge of the store's live caches into
// its series.
#include <algorithm>
#include <shared_mutex>
#include <string>

#include "market/ChartLinks.h"
#include "market/CodeText.h"
#include "market/DateRoutines.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/SeriesFilePaths.h"
#include "market/TradingSession.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// The instrument's first open in minutes of the day; false when its sessions
// text gives none.
bool FirstOpenMinute(const std::string& code, int& openMinute) {
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (!info) return false;
    std::string sessions;
    {
        auto lock = TheStore().ReadLockCodeTables();
        if (!info->m_pDetail) return false;
        sessions = FieldText(info->m_pDetail->sessions, sizeof info->m_pDetail->sessions);
    }
    int closeMinute = 0;
    return ParseSessionBounds(sessions, openMinute, closeMinute);
}

}  // namespace

std::unique_ptr<BarSeries> CDrawViewInfo::BuildMinuteCycleBars(const BarSeries* source, int cycle, int anyMinutes) {
    const int minutes = CycleMinutes(cycle, anyMinutes);
    if (minutes == 0) return nullptr;
    return BuildMinuteBars(source, minutes, AmountRuleOfCode(), IsOption180On());
}

std::unique_ptr<BarSeries> CDrawViewInfo::BuildPeriodBars(const BarSeries* source, int cycle) {
    return BuildCalendarBars(source, cycle, AmountRuleOfCode());
}

void CDrawViewInfo::UpdateTikFromStore() {
    CManageHistoryData& store = TheStore();
    if (store.GetSeriesCount(m_strCode, SERIES_TICK) <= 0) return;
    if (m_aTik.empty()) LoadTikFile();
    store.DrainTikCache(m_strCode, m_aTik);
}

void CDrawViewInfo::UpdateMinuteFromStore() {
    CManageHistoryData& store = TheStore();
    if (store.GetSeriesCount(m_strCode, SERIES_MINUTE) <= 0) return;
    if (m_aMinBars.empty()) LoadMinuteFile(&m_aMinBars, DATATYPE_MIN1);
    BarSeries cached;
    store.CopySeries(m_strCode, SERIES_MINUTE, cached);
    if (m_aMinBars.empty()) {
        m_aMinBars = std::move(cached);
        return;
    }
    // Every cached bar is compared with the bar that was last before this pass.
    const size_t referenceIndex = m_aMinBars.size() - 1;
    const stock reference = m_aMinBars[referenceIndex];
    for (const stock& bar : cached) {
        if (IsSameBarMinute(bar, reference))
            m_aMinBars[referenceIndex] = bar;
        else if (CompareBarTime(reference, bar))
            m_aMinBars.push_back(bar);
    }
}

void CDrawViewInfo::UpdateMin30FromStore() {
    CManageHistoryData& store = TheStore();
    if (store.GetSeriesCount(m_strCode, SERIES_MIN30) <= 0) return;
    BarSeries cached;
    store.CopySeries(m_strCode, SERIES_MIN30, cached);
    const size_t count = m_aMin30Bars.size();
    for (const stock& bar : cached) {
        if (count == 0 || CompareBarTime(m_aMin30Bars[count - 1], bar))
            m_aMin30Bars.push_back(bar);
        else
            m_aMin30Bars[count - 1] = bar;
    }
}

BarSeries* CDrawViewInfo::UpdateCycleFromStore(BarSeries* cycleBars, int minutes) {
    if (!cycleBars || minutes < 1) return cycleBars;
    const bool fromMinutes = minutes < 60;
    BarSeries& base = fromMinutes ? m_aMinBars : m_aMin30Bars;
    BarSeries cached;
    TheStore().CopySeries(m_strCode, fromMinutes ? SERIES_MINUTE : SERIES_MIN30, cached);
    if (cached.empty()) return cycleBars;

    const AmountRule rule = AmountRuleOfCode();
    const bool option180 = IsOption180On();
    const bool hadBase = !base.empty();
    const size_t last = hadBase ? base.size() - 1 : 0;
    BarSeries& series = *cycleBars;
    for (const stock& bar : cached) {
        const bool replacesLast =
            hadBase && (fromMinutes ? IsSameBarMinute(bar, base[last]) : !CompareBarTime(base[last], bar));
        if (replacesLast)
            base[last] = bar;
        else
            base.push_back(bar);

        stock start = bar;
        AlignCycleStart(start, minutes, option180);
        const int64_t barTime = WallSecondsOfBar(bar);
        if (series.empty()) {
            series.push_back(start);
        } else {
            stock& current = series.back();
            if (!HasValidBarTime(start) || !HasValidBarTime(current) || !HasValidBarTime(bar)) break;
            if (WallSecondsOfBar(start) != WallSecondsOfBar(current)) {
                series.push_back(start);
            } else {
                // NOTE: only a base bar not later than the one folded last is a
                // repeat whose growth is the difference; a base bar a whole hour
                // later is new.
                const bool repeat = barTime <= m_tLastFolded;
                current.volume += repeat ? bar.volume - m_nLastFoldedVolume : bar.volume;
                if (rule == AmountRule::Summed)
                    current.amount += repeat ? bar.amount - m_nLastFoldedAmount : bar.amount;
                else
                    current.amount = bar.amount;
                MergeBarPrices(current, bar);
            }
        }
        // The first bar of an empty series is folded too, so that its repeats
        // are not counted twice.
        m_tLastFolded = barTime;
        m_nLastFoldedVolume = bar.volume;
        m_nLastFoldedAmount = bar.amount;
    }
    return cycleBars;
}

void CDrawViewInfo::UpdateTimeFromStore() {
    CManageHistoryData& store = TheStore();
    if (store.GetSeriesCount(m_strCode, SERIES_TIME) <= 0) return;
    if (m_aTimeBars.empty()) LoadTimeFile();
    BarSeries cached;
    store.CopySeries(m_strCode, SERIES_TIME, cached);
    if (cached.empty()) return;
    const stock bar = cached.front();
    if (m_aTimeBars.empty()) {
        m_aTimeBars.push_back(bar);
        return;
    }
    const stock reference = m_aTimeBars.back();
    if (IsSameBarMinute(bar, reference)) {
        m_aTimeBars.back() = bar;
        return;
    }
    // NOTE: a series of a single bar starts a new day too; else yesterday's
    // last bar would be gap-filled up to today's first.
    if (StartsNewTradingDay(reference, bar)) {
        m_aTimeBars.clear();
        const std::string path = SeriesFilePath(SERIES_TIME, m_strMarket, m_strCode);
        if (!path.empty() && platform::FileExists(path)) platform::RemoveFile(path);
    }
    if (!CompareBarTime(reference, bar)) return;
    if (!m_aTimeBars.empty()) FillSessionMinutes(reference, bar);
    m_aTimeBars.push_back(bar);
}

bool CDrawViewInfo::StartsNewTradingDay(const stock& last, const stock& arrived) const {
    int openMinute = 0;
    if (!FirstOpenMinute(m_strCode, openMinute)) return false;
    const platform::LocalTime now = platform::NowLocal();
    const int64_t open = WallSeconds(now.year, now.month, now.day) + int64_t{openMinute} * 60;
    const int64_t lastTime = WallSecondsOfBar(last);
    const int64_t arrivedTime = WallSecondsOfBar(arrived);
    return lastTime < arrivedTime && lastTime < open && arrivedTime >= open;
}

void CDrawViewInfo::FillSessionMinutes(const stock& from, const stock& to) {
    // NOTE: every minute between the two is filled, also when the gap crosses
    // a whole hour (10:00 to 11:01).
    CManageHistoryData& store = TheStore();
    const int64_t end = WallSecondsOfBar(to);
    stock filler = from;
    filler.volume = 0;
    for (int64_t minute = WallSecondsOfBar(from) + 60; minute < end; minute += 60) {
        SetBarTime(filler, minute);
        if (store.IsOutsideSessionBreak(m_strCode, &filler) == 1) m_aTimeBars.push_back(filler);
    }
}
