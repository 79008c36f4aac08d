// The time-sharing job: the trading day's window from the sessions text, the
// minute history of it, and the series made whole before it is saved.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "history/ToolOfNewHistoryServer.h"
#include "market/ChartLinks.h"
#include "market/CodeText.h"
#include "market/HistoryRecordLimits.h"
#include "market/DateRoutines.h"
#include "market/ManageHistoryData.h"
#include "market/SeriesFilePaths.h"
#include "market/TradingSession.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// Times in these helpers are wall-clock seconds with days of equal length, so DayOf can cut to
// midnight by a remainder and AddDays can move by plain multiplication.
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;

std::string Format(const char* pattern, int a, int b) {
    char text[16];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The zero padding matters: times are compared as text throughout, and "09:30" sorts before
// "13:00" only with two-digit hours.
std::string HourMinute(int64_t t) {
    const WallFields f = ToWallFields(t);
    return Format("%02d:%02d", f.hour, f.minute);
}

// Eight fixed digits, so that a day followed by "HH:MM" still sorts by time as text.
std::string DayText(int64_t t) {
    const WallFields f = ToWallFields(t);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", f.year, f.month, f.day);
    return text;
}

// Midnight of the day of `t`.
int64_t DayOf(int64_t t) { return t - t % kDay; }

// The day of `day` at "HH:MM".
int64_t At(int64_t day, const std::string& hourMinute) {
    // Text that sscanf cannot read leaves both at zero, which gives midnight of the day. Any time
    // of day within `day` is dropped first.
    int hour = 0, minute = 0;
    std::sscanf(hourMinute.c_str(), "%d:%d", &hour, &minute);
    return DayOf(day) + hour * kHour + minute * kMinute;
}

int64_t AddDays(int64_t t, int days) { return t + days * kDay; }

int WeekdayOf(int64_t t) { return ToWallFields(t).weekday; }

// Makes "9:30" into "09:30" so that it can be compared as text, and cuts whatever follows the
// fifth character.
std::string PaddedTime(std::string text) {
    if (text.size() > 1 && text[1] == ':') text = "0" + text;
    return text.substr(0, 5);
}

int64_t BarTime(const stock& bar) { return WallSecondsOfBar(bar); }

// The first bar at or after `from` whose time is not before `t`.
size_t FirstNotBefore(const std::vector<stock>& series, size_t from, int64_t t) {
    while (from < series.size() && BarTime(series[from]) < t) ++from;
    // The series must ascend by time. The result is series.size() when all remaining bars are
    // earlier, so callers check it before indexing.
    return from;
}

std::string TimeText14(int64_t t) {
    const WallFields f = ToWallFields(t);
    char text[32];
    // Seconds are written as 00 whatever `t` holds, because bars are stamped to the minute.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00", f.year, f.month, f.day, f.hour, f.minute);
    return text;
}

}  // namespace

// Both ends are exclusive, so the bars that close one session and open the next are not part of
// the break. For "11:30-13:00" the times 11:31 to 12:59 match, 11:30 and 13:00 do not. A start
// later than the end means the range crosses midnight.
int CToolOfNewHistoryServer::IsTimeInRanges(const std::string& time, const std::vector<std::string>& ranges) {
    for (const std::string& range : ranges) {
        const size_t dash = range.find('-');
        if (dash == std::string::npos) continue;
        const std::string start = range.substr(0, dash), end = range.substr(dash + 1);
        if (start < end && time > start && time < end) return 1;
        if (start > end && (time > start || (time > "00:00" && time < end))) return 1;
    }
    return 0;
}

// Turns the sessions text into windows that carry their days, with `day` moving along from one
// session to the next. For "21:00-02:30|09:00-15:00" starting on a Friday, the first window ends
// on Saturday, and the second is shifted by two days to Monday.
void CToolOfNewHistoryServer::ExpandSessions(const std::string& sessions, std::vector<std::string>& windows,
                                             int64_t day) {
    windows.clear();
    size_t from = 0;
    // The bound includes the size so that the last session, which has no bar after it, is still
    // read; from then becomes size + 1 and the loop ends.
    for (bool first = true; from <= sessions.size(); first = false) {
        size_t bar = sessions.find('|', from);
        if (bar == std::string::npos) bar = sessions.size();
        const std::string session = sessions.substr(from, bar - from);
        from = bar + 1;
        const size_t dash = session.find('-');
        if (dash == std::string::npos) continue;
        const std::string start = session.substr(0, dash), end = session.substr(dash + 1);
        // The first session keeps the caller's day even at a weekend; only later ones are moved
        // off Saturday (6) and Sunday (0).
        if (!first) {
            const int weekday = WeekdayOf(day);
            if (weekday == 0) day = AddDays(day, 1);
            else if (weekday == 6) day = AddDays(day, 2);
        }
        // A session that starts later than it ends closes on the next day, and the following
        // session continues from that day.
        const int64_t endDay = start > end ? AddDays(day, 1) : day;
        windows.push_back(DayText(day) + start + "-" + DayText(endDay) + end);
        day = endDay;
    }
}

// Both ends are inclusive, unlike in IsTimeInRanges, because windows describe trading time and
// their first and last minutes hold bars.
int CToolOfNewHistoryServer::IsTimeInWindows(int64_t time, const std::vector<std::string>& windows) {
    const std::string text = DayText(time) + HourMinute(time);
    for (const std::string& window : windows) {
        const size_t dash = window.find('-');
        if (dash == std::string::npos) continue;
        if (text >= window.substr(0, dash) && text <= window.substr(dash + 1)) return 1;
    }
    return 0;
}

// Walks each minute from the first bar to the last, drops bars strictly inside a break and fills
// missing minutes with a copy of the bar before. Bars at 09:31 and 09:34 gain copies at 09:32 and
// 09:33. The series must ascend; an empty one returns 0.
int CToolOfNewHistoryServer::FillMinuteGaps(std::vector<stock>& series, const std::vector<std::string>& breaks) {
    if (series.empty()) return 0;
    const int64_t last = BarTime(series.back());
    size_t position = 0;
    for (int64_t t = BarTime(series.front()); t <= last; t += kMinute) {
        const size_t next = FirstNotBefore(series, position, t);
        const bool exact = next < series.size() && BarTime(series[next]) == t;
        if (IsTimeInRanges(HourMinute(t), breaks)) {
            // The erased slot now holds the following bar, so position need not move.
            if (exact) series.erase(series.begin() + static_cast<std::ptrdiff_t>(next));
            continue;
        }
        if (next >= series.size()) break;
        if (!exact && next > 0) {
            stock copy = series[next - 1];
            SetBarTime(copy, t);
            copy.volume = 0;
            series.insert(series.begin() + static_cast<std::ptrdiff_t>(next), copy);
        }
        position = next;
    }
    return 1;
}

// Fills only the minutes inside a window and, unlike FillMinuteGaps, leaves existing bars outside
// the windows in place.
int CToolOfNewHistoryServer::FillWindowGaps(std::vector<stock>& series, const std::vector<std::string>& windows) {
    if (series.empty()) return 0;
    const int64_t first = BarTime(series.front()), last = BarTime(series.back());
    size_t position = 0;
    for (int64_t t = first + kMinute; t <= last; t += kMinute) {
        if (!IsTimeInWindows(t, windows)) continue;
        position = FirstNotBefore(series, position, t);
        if (position >= series.size() || BarTime(series[position]) == t) continue;
        // position is at least 1 here: t starts one minute after the first bar, so FirstNotBefore
        // has always stepped past it.
        stock bar = series[position - 1];
        SetBarTime(bar, t);
        bar.volume = 0;
        bar.amount = 0;
        series.insert(series.begin() + static_cast<std::ptrdiff_t>(position), bar);
    }
    return 1;
}

bool CToolOfNewHistoryServer::InDaylightWindow(char zone, const std::string& begin, const std::string& end,
                                               int64_t now) {
    const WallFields today = ToWallFields(now);
    // Zone letter 'Z' rules daylight time out whatever dates the code carries; for others just the
    // month and day of `now` count.
    return zone != 'Z' && IsInDaylightWindow(begin, end, today.month, today.day);
}

// Chooses the time window to show and the start of the download. A night exchange around a weekend
// gets dated windows; otherwise the window follows from comparing the present time with the first
// session's start. The plan's ok stays false if the sessions hold no dash or the day before is no
// trading day.
CToolOfNewHistoryServer::TimeSharingPlan CToolOfNewHistoryServer::PlanTimeSharing(const std::string& sessions,
                                                                                  bool daylight,
                                                                                  const std::string* nightCutoff,
                                                                                  int64_t now) {
    TimeSharingPlan plan;
    // The first and the last dash enclose the whole trading day: "09:30-11:30|13:00-15:00" gives
    // the start 09:30 and the end 15:00. The five characters on either side of each bar then give
    // the break "11:30-13:00".
    const size_t firstDash = sessions.find('-'), lastDash = sessions.rfind('-');
    if (firstDash == std::string::npos) return plan;
    plan.firstStart = PaddedTime(sessions.substr(0, firstDash));
    plan.lastEnd = PaddedTime(sessions.substr(lastDash + 1));
    for (size_t bar = sessions.find('|'); bar != std::string::npos; bar = sessions.find('|', bar + 1))
        if (bar >= 5) plan.breaks.push_back(sessions.substr(bar - 5, 5) + "-" + sessions.substr(bar + 1, 5));
    // A last end that sorts before the first start means trading runs past midnight.
    const bool midnight = plan.lastEnd < plan.firstStart;
    const int64_t today = DayOf(now);
    const int weekday = WeekdayOf(now);
    const std::string nowText = HourMinute(now);

    if (nightCutoff && plan.firstStart >= "20:30") {
        const WallFields local = ToWallFields(now);
        char withSeconds[16];
        std::snprintf(withSeconds, sizeof withSeconds, "%02d:%02d:%02d", local.hour, local.minute, local.second);
        // Start and end days from today, by weekday; NOTE: Friday night runs
        // from the Friday to the Monday, as the other days' offsets suggest.
        struct DatedDays {
            int weekday, start, end;
        };
        // All four rows describe the same span seen from different days: Saturday goes back one
        // day to Friday and forward two to Monday, Sunday back two and forward one.
        static constexpr DatedDays kDays[] = {{0, -2, 1}, {1, -3, 0}, {5, 0, 3}, {6, -1, 2}};
        // Monday counts only up to the evening start and Friday only after the cut-off, which is
        // compared with seconds.
        const bool dated = weekday == 0 || weekday == 6 || (weekday == 1 && nowText <= plan.firstStart) ||
                           (weekday == 5 && std::string(withSeconds) > *nightCutoff);
        if (dated) {
            // The search always finds a row, since dated is true only for weekdays 0, 1, 5 and 6,
            // and each of them is in the table.
            const auto days = std::find_if(std::begin(kDays), std::end(kDays),
                                           [&](const DatedDays& d) { return d.weekday == weekday; });
            const int64_t startDay = AddDays(today, days->start);
            plan.dated = true;
            plan.windowStart = At(startDay, plan.firstStart);
            plan.windowEnd = At(AddDays(today, days->end), plan.lastEnd);
            ExpandSessions(sessions, plan.windows, startDay);
        }
    }
    if (!plan.dated) {
        // During daylight time the window is moved one hour earlier.
        const int64_t shift = daylight ? -kHour : 0;
        if (nowText < plan.firstStart) {
            // Before today's opening the last trading day is shown, so Monday goes back three days
            // to Friday.
            const int64_t previous = AddDays(today, weekday == 1 ? -3 : -1);
            // Only a Sunday is caught here, as its previous day is Saturday; the plan is returned
            // with ok still false.
            if (WeekdayOf(previous) == 0 || WeekdayOf(previous) == 6) return plan;
            const int64_t next = AddDays(previous, 1);
            // The window runs two minutes past the last end, so an end of 15:00 gives 15:02.
            const std::string close = HourMinute(At(previous, plan.lastEnd) + 2 * kMinute);
            // Sessions such as "06:00-05:59" leave no pause: one minute after the end is the start
            // again.
            const bool roundTheClock = HourMinute(At(previous, plan.lastEnd) + kMinute) == plan.firstStart;
            plan.windowStart = At(previous, plan.firstStart) + shift;
            // For sessions from 21:00 to 02:30 on a Tuesday without daylight time, 01:15 is still
            // trading and ends the window at 01:15, while 10:00 ends it at 02:32 of the same day.
            if (roundTheClock) plan.windowEnd = daylight ? At(next, plan.lastEnd) - kHour : At(next, nowText);
            else if (midnight && nowText <= plan.lastEnd) plan.windowEnd = daylight ? At(next, close) - kHour : At(next, nowText);
            else if (midnight) plan.windowEnd = At(next, close) + shift;
            else plan.windowEnd = At(previous, close) + shift;
        } else {
            plan.windowStart = At(today, plan.firstStart) + shift;
            // A finished day session outside daylight time ends at its last end, so at 16:20 the
            // window still closes at 15:00; in the other cases it runs up to now.
            plan.windowEnd = midnight || nowText < plan.lastEnd || daylight ? now : At(today, plan.lastEnd);
        }
    }
    // The download reaches back one trading day before the window, from a Monday to the Friday.
    plan.requestStart = AddDays(plan.windowStart, WeekdayOf(plan.windowStart) == 1 ? -3 : -1);
    plan.ok = true;
    return plan;
}

// Replaces the whole table. DoTimeSharingJob looks up the cut-off in it by exchange id, and an
// exchange without an entry gets no dated windows.
void CToolOfNewHistoryServer::ReadNightExchanges(const std::string& path) {
    m_NightExchange = ReadNightExchangeFile(path);
}

// Handles exactly one code: plans the window, downloads it, fills the series from the previous
// close up to the limit, then saves and posts it. It returns 1 only for a freshly downloaded
// series; when the saved one is shown instead, it posts that but returns 0.
int CToolOfNewHistoryServer::DoTimeSharingJob(const char* codes, int count) {
    if (!codes || count != 1 || !m_pManageData) return 0;
    // strnlen stops at six characters, so the code need not be terminated within them.
    const std::string code(codes, strnlen(codes, 6));
    const platform::LocalTime clock = ServerTimeNow();
    const int64_t now = WallSeconds(clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second);
    tagALL_CODE_INFO* info = m_pManageData->FindCodeInfo(code);
    if (code.empty() || !info) return 0;
    tagQUOTE_SNAPSHOT snapshot{};
    m_pManageData->CopySnapshot(info, &snapshot);
    std::string sessions, dstBegin, dstEnd;
    char zone = 0;
    {
        // The texts are copied out under the read lock, and the lock ends with this block so that
        // it is not held through the download.
        auto lock = m_pManageData->ReadLockCodeTables();
        if (!info->m_pDetail) return 0;
        sessions = FieldText(info->m_pDetail->sessions, sizeof info->m_pDetail->sessions);
        dstBegin = FieldText(info->m_pDetail->dstStart, sizeof info->m_pDetail->dstStart);
        dstEnd = FieldText(info->m_pDetail->dstEnd, sizeof info->m_pDetail->dstEnd);
        zone = info->m_pDetail->zoneLetter;
    }
    const std::string market = m_pManageData->GetExchangeCodeOfCode(code);
    int32_t markers[3] = {-1, -1, -1};
    // NOTE: the local series is read aside and the download lands in the
    // emptied cache entry: a download that brings nothing leaves the file
    // and gives the charts the saved series; one that brings bars replaces
    // the file whole (temporary file and rename).
    std::vector<stock> saved;
    int32_t savedMarkers[3] = {-1, -1, -1};
    if (const std::string path = SeriesFilePath(SERIES_TIME, market, code); !path.empty())
        m_pManageData->ReadBarFileMapped(platform::InstallPath(path).string(), DATATYPE_TIME_SHARING, saved,
                                         savedMarkers);
    m_pManageData->LoadHistoryFile(code, market, SERIES_TIME, nullptr, markers, nullptr);
    if (sessions.find('-') == std::string::npos) return 0;

    const bool daylight = InDaylightWindow(zone, dstBegin, dstEnd, now);
    const auto night = m_NightExchange.find(snapshot.exchangeId);
    const TimeSharingPlan plan =
        PlanTimeSharing(sessions, daylight, night == m_NightExchange.end() ? nullptr : &night->second, now);
    if (!plan.ok) return 0;
    // The return value is not used, because the copy of the bars below shows whether anything
    // arrived.
    RequestHistoryData(code, market, SERIES_TIME, 0, TimeText14(plan.requestStart), TimeText14(plan.windowEnd), -1,
                       g_HistoryRecordLimits[kMinuteRecordLimit].load(), markers, 1);
    std::vector<stock> bars;
    if (!m_pManageData->CopyHistoryBars(code, SERIES_TIME, bars) || bars.empty()) {
        if (!saved.empty()) {
            m_pManageData->ReplaceHistoryBars(code, SERIES_TIME, std::move(saved));
            m_pManageData->OpenSeriesCache(code, SERIES_TIME);
            Post(DATATYPE_TIME_SHARING, code);
        }
        return 0;
    }

    // NOTE: bars are stamped to the minute; a limit with seconds would add
    // a bar for the minute to come.
    const int64_t nowMinute = now - now % kMinute;
    // Filling goes up to the present minute, but not past the end of the window, and during a
    // break only to its start: at 12:10 with the break 11:30-13:00 the limit is 11:30.
    int64_t fillLimit = nowMinute;
    if (now > plan.windowEnd) fillLimit = plan.windowEnd;
    else
        for (const std::string& range : plan.breaks)
            if (IsTimeInRanges(HourMinute(now), {range})) fillLimit = At(DayOf(now), range.substr(0, 5));
    if (plan.dated) FillWindowGaps(bars, plan.windows);
    else FillMinuteGaps(bars, plan.breaks);

    int64_t lowerBound = plan.requestStart;
    const std::vector<std::string> listed = platform::ProfileGetSection(platform::InstallPath("TimeCodeType.ini").string(), "1_TYPE");
    // For a listed code the flat bars in front begin at 06:00 of the first requested day. Sessions
    // that already run round the clock from 06:00 keep the normal bound.
    if (!listed.empty() && listed.front().find(code) != std::string::npos && sessions != "06:00-05:59") {
        lowerBound = At(DayOf(plan.requestStart), "06:00");
        if (BarTime(bars.back()) >= fillLimit) fillLimit = nowMinute;
    }
    // Repeats the last bar with no volume, one minute further each time, so the line stays level
    // up to the limit.
    while (BarTime(bars.back()) < fillLimit) {
        stock next = bars.back();
        SetBarTime(next, BarTime(next) + kMinute);
        next.volume = 0;
        bars.push_back(next);
    }
    std::vector<stock> front;
    // Runs backwards from the first bar, so front is collected latest first and has to be inserted
    // in reverse to keep the series ascending.
    for (int64_t t = BarTime(bars.front()) - kMinute; t >= lowerBound; t -= kMinute) {
        if (IsTimeInRanges(HourMinute(t), plan.breaks)) continue;
        // NOTE: the reference price is the previous close.
        stock bar{};
        SetBarTime(bar, t);
        bar.open = bar.high = bar.low = bar.close = snapshot.previousClose;
        front.push_back(bar);
    }
    bars.insert(bars.begin(), front.rbegin(), front.rend());
    // FillWindowGaps keeps bars outside the windows and the loop above adds minutes without
    // looking at them, so the tail past the last end is cut here.
    if (plan.dated)
        while (!bars.empty() && HourMinute(BarTime(bars.back())) > plan.lastEnd) bars.pop_back();

    platform::CreateFolders(platform::InstallPath("TIME").string());
    // The order matters: the store must hold the finished series before it is saved and opened,
    // and the notice goes out last so that its receivers find everything in place.
    m_pManageData->ReplaceHistoryBars(code, SERIES_TIME, std::move(bars));
    m_pManageData->SaveSeriesCache(code, market, SERIES_TIME, markers);
    m_pManageData->OpenSeriesCache(code, SERIES_TIME);
    Post(DATATYPE_TIME_SHARING, code);
    return 1;
}
