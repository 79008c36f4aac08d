// The trading day of a live quote and the chart's live day bar.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <shared_mutex>
#include <string>

#include "common/TextTrim.h"
#include "market/ChartLinks.h"
#include "market/CodeText.h"
#include "market/DateRoutines.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/TradingSession.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr int kCommodityWithOpenInterest = 7;
// Scales both totals of an amount-type code: 25,000,000 is stored as 2500.
constexpr int64_t kAmountTypeVolumeDivisor = 10000;


// Zero padding makes text order equal time order: "09:05:00" sorts before "21:00:00", which
// "9:05:00" would not.
std::string SnapshotTimeText(const tagQUOTE_SNAPSHOT& snapshot) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", snapshot.hour, snapshot.minute, snapshot.second);
    return text;
}

std::string DateText(int64_t wallSeconds) {
    const WallFields date = ToWallFields(wallSeconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

// The second modulo keeps the remainder positive for times before the zero point: 90000 gives
// 86400, and -1 gives -86400 rather than 0.
int64_t DayStart(int64_t wallSeconds) { return wallSeconds - ((wallSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay; }

// 5 March 2024 gives 20240305; a real date never gives 0, which is free to mean no live bar.
int32_t DateNumber(const stock& bar) { return bar.year * 10000 + bar.month * 100 + bar.day; }

bool HasValidQuoteDate(const tagQUOTE_SNAPSHOT& snapshot) {
    return snapshot.year > 99 && snapshot.month > 0 && snapshot.day > 0;
}

}  // namespace

void CDrawViewInfo::LoadNightExchange() {
    // emplace keeps an entry that is already there, so the first start time read for an exchange
    // wins.
    for (auto& [exchange, from] : ReadNightExchangeFile(platform::InstallFolder() + "NightExchange.ini"))
        m_mapNightExchange.emplace(exchange, std::move(from));
}

bool CDrawViewInfo::GetSessionOpenClose(int year, int month, int day, int hour, int minute, int second,
                                        int instrumentIndex, int64_t& open, int64_t& close) {
    tagALL_CODE_INFO* info = GetCodeInfoAt(instrumentIndex);
    if (!info || year <= 99 || month <= 0 || day <= 0) return false;
    std::string sessions, dstStart, dstEnd;
    char zoneLetter = 0;
    {
        // The texts are copied under the lock, so the session search below runs without holding
        // it.
        auto lock = TheStore().ReadLockCodeTables();
        const tagCODE_DETAIL_INFO* detail = info->m_pDetail.get();
        if (!detail) return false;
        sessions = FieldText(detail->sessions, sizeof detail->sessions);
        dstStart = FieldText(detail->dstStart, sizeof detail->dstStart);
        dstEnd = FieldText(detail->dstEnd, sizeof detail->dstEnd);
        zoneLetter = detail->zoneLetter;
    }
    const platform::LocalTime server = ServerTimeNow();
    // The trip through seconds gives the server time as WallFields, weekday included.
    const WallFields now = ToWallFields(WallSeconds(server.year, server.month, server.day, server.hour, server.minute,
                                                    server.second));
    const SessionRules rules{sessions, zoneLetter, dstStart, dstEnd};
    return FindSessionOpenClose(rules, WallSeconds(year, month, day, hour, minute, second), now, open, close);
}

void CDrawViewInfo::RefreshLastDayBar() { UpdateLastDayBar(); }

// Builds a day bar from the latest quote, then appends it or replaces the last bar. Each early
// return leaves the series and the live date as they were.
void CDrawViewInfo::UpdateLastDayBar() {
    if (m_strCode.empty()) return;
    CManageHistoryData& store = TheStore();
    tagQUOTE_SNAPSHOT snapshot{};
    int index = 0;
    if (!store.AccessSnapshot(m_strCode.c_str(), &snapshot, 1, &index)) return;
    // A snapshot that was never quoted has no date to give the bar.
    if (!HasValidQuoteDate(snapshot)) return;

    const int64_t quoteDate = WallSeconds(snapshot.year, snapshot.month, snapshot.day);
    const auto night = m_mapNightExchange.find(snapshot.exchangeId);
    // Reads the night entry, so call it only when the exchange was found. With a night start of
    // "21:00:00", a quote at 21:05:00 on the 5th belongs to the 6th, one at 20:59:59 to the 5th.
    auto nightSessionDate = [&] {
        return quoteDate + (SnapshotTimeText(snapshot) >= night->second ? kSecondsPerDay : 0);
    };
    int64_t barDate = quoteDate;
    if (m_aDayBars.empty()) {
        if (night != m_mapNightExchange.end()) barDate = nightSessionDate();
    } else {
        int64_t open = 0;
        int64_t close = 0;
        if (!GetSessionOpenClose(snapshot.year, snapshot.month, snapshot.day, snapshot.hour, snapshot.minute,
                                 snapshot.second, index, open, close))
            return;
        const stock& last = m_aDayBars.back();
        const int64_t quoteTime = WallSeconds(snapshot.year, snapshot.month, snapshot.day, snapshot.hour,
                                              snapshot.minute, snapshot.second);
        // A session that began before the last bar's date, or a quote from before the open, must
        // not touch the bars. An equal date passes, so the current bar can be refreshed.
        if (DayStart(open) < WallSeconds(last.year, last.month, last.day) || quoteTime < open) return;
        // Without a night entry the bar takes the day its session opened: if that was 21:00 on the
        // 5th, a quote at 01:30 on the 6th still goes to the 5th.
        barDate = night != m_mapNightExchange.end() ? nightSessionDate() : DayStart(open);
    }

    tagALL_CODE_INFO* info = GetCodeInfoAt(index);
    if (!info) return;
    const bool summed = store.IsAmountType(m_strCode) != 0;
    stock bar{};
    // The bar date is a midnight, so hour and minute become 0 and the time comparison below turns
    // on the date.
    SetBarTime(bar, barDate);
    bar.open = snapshot.open;
    bar.high = snapshot.high;
    bar.low = snapshot.low;
    bar.close = snapshot.latestPrice;
    bar.volume = summed ? snapshot.totalVolume / kAmountTypeVolumeDivisor : snapshot.totalVolume;
    bar.amount = summed ? snapshot.totalAmount / kAmountTypeVolumeDivisor : snapshot.totalAmount;
    {
        auto lock = store.ReadLockCodeTables();
        if (info->m_pDetail && info->m_pDetail->commodityType == kCommodityWithOpenInterest)
            bar.openInterest = info->m_pDetail->options.spotHolding;
    }
    // A day file that already holds this day keeps its bar.
    if (DateText(barDate) <= FieldText(info->m_szLastDayDate, 8)) return;

    // A later day is appended and the same day overwritten, as the quote carries totals for the
    // whole day; an older day is dropped.
    if (m_aDayBars.empty() || CompareBarTime(m_aDayBars.back(), bar))
        m_aDayBars.push_back(bar);
    else if (IsSameBarDay(m_aDayBars.back(), bar))
        m_aDayBars.back() = bar;
    else
        return;
    // Reached only when the bar went into the series, so the date always names a bar built from
    // quotes.
    m_nLiveDayBarDate = DateNumber(bar);
}

// The date is compared as well as tested for 0, so a last bar of another day does not pass as
// live. LoadDayFile sets it back to 0 before it rebuilds the bar.
bool CDrawViewInfo::LastDayBarIsLive() const {
    return !m_aDayBars.empty() && m_nLiveDayBarDate != 0 && DateNumber(m_aDayBars.back()) == m_nLiveDayBarDate;
}
