// The time-sharing job: its trading-day window by weekday, session, night
// exchange and daylight saving, the completion of its minute series, and the
// job against the history server peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HistoryClientFixture.h"
#include "history/HistoryProtocol.h"
#include "history/ToolOfNewHistoryServer.h"
#include "market/DateRoutines.h"
#include "market/SeriesFilePaths.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using Tool = CToolOfNewHistoryServer;

// 2026-12-13 is a Sunday.
int64_t Dec(int day, int hour, int minute) { return WallSeconds(2026, 12, day, hour, minute); }

// Leaves out month and year, so expected texts such as "16 09:00" hold only within one month.
std::string Text(int64_t t) {
    const WallFields l = ToWallFields(t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d %02d:%02d", l.day, l.hour, l.minute);
    return text;
}

// The amount defaults to 7 rather than 0, so that the tests can tell a filled bar that kept the
// amount from one that cleared it.
stock BarAt(int64_t t, int32_t price, int64_t volume = 10, int64_t amount = 7) {
    stock bar{};
    SetBarTime(bar, t);
    bar.open = bar.high = bar.low = bar.close = price;
    bar.volume = volume;
    bar.amount = amount;
    return bar;
}

// Shows the time of day only; bars of two days with the same minute look alike here.
std::vector<std::string> Times(const std::vector<stock>& bars) {
    std::vector<std::string> times;
    for (const stock& bar : bars) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", bar.hour, bar.minute);
        times.push_back(text);
    }
    return times;
}

constexpr const char* kDaySessions = "09:00-11:30|13:00-15:00";
// The first session runs over midnight, so a trading day on these hours starts on the evening
// before.
constexpr const char* kNightSessions = "21:00-02:30|09:00-10:15|10:30-11:30|13:30-15:00";

// A plan has three times: the window's start at the first open of the trading day, its end at the
// present minute or after the close, and the request's start one trading day before the window.
TEST(TimeSharingWindow, PlainWindowsFollowTheWeekdayTheSessionsAndDaylightSaving) {
    struct Case {
        const char* name;
        const char* sessions;
        bool daylight;
        int64_t now;
        const char* start;
        const char* end;
        const char* request;
    };
    // Before the open the window is the previous trading day's, ending two minutes past its last
    // close: 15:02, or 14:02 under daylight saving, which moves the sessions an hour earlier.
    // Monday therefore goes back to Friday the 11th, with the request from Thursday the 10th. At
    // 08:00 with daylight saving the clock stands exactly on the shifted open and still counts as
    // before it.
    const Case cases[] = {
        {"Wednesday in the session", kDaySessions, false, Dec(16, 10, 5), "16 09:00", "16 10:05", "15 09:00"},
        {"Wednesday before the open", kDaySessions, false, Dec(16, 8, 0), "15 09:00", "15 15:02", "14 09:00"},
        {"Monday before the open", kDaySessions, false, Dec(14, 8, 0), "11 09:00", "11 15:02", "10 09:00"},
        {"Monday in the session", kDaySessions, false, Dec(14, 10, 5), "14 09:00", "14 10:05", "11 09:00"},
        {"Wednesday after the close", kDaySessions, false, Dec(16, 16, 0), "16 09:00", "16 15:00", "15 09:00"},
        {"daylight saving in the session", kDaySessions, true, Dec(16, 10, 5), "16 08:00", "16 10:05", "15 08:00"},
        {"daylight saving before the open", kDaySessions, true, Dec(16, 8, 0), "15 08:00", "15 14:02", "14 08:00"},
        {"over midnight, before the open", kNightSessions, false, Dec(16, 10, 5), "15 21:00", "16 10:05", "14 21:00"},
        {"over midnight, after the last end", kNightSessions, false, Dec(16, 16, 0), "15 21:00", "16 15:02",
         "14 21:00"},
        {"round the clock", "06:00-05:59", false, Dec(16, 5, 0), "15 06:00", "16 05:00", "14 06:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null cut-off means no night exchange, which is why none of these plans is dated.
        const Tool::TimeSharingPlan plan = Tool::PlanTimeSharing(c.sessions, c.daylight, nullptr, c.now);
        ASSERT_TRUE(plan.ok);
        EXPECT_FALSE(plan.dated);
        EXPECT_EQ(Text(plan.windowStart), c.start);
        EXPECT_EQ(Text(plan.windowEnd), c.end);
        EXPECT_EQ(Text(plan.requestStart), c.request);
    }
    // Before Sunday's open the previous trading day would be a Saturday.
    EXPECT_FALSE(Tool::PlanTimeSharing(kDaySessions, false, nullptr, Dec(13, 8, 0)).ok);
    // A text without a session range gives no plan.
    EXPECT_FALSE(Tool::PlanTimeSharing("no sessions", false, nullptr, Dec(16, 10, 0)).ok);
    const Tool::TimeSharingPlan plan = Tool::PlanTimeSharing(kNightSessions, false, nullptr, Dec(16, 10, 5));
    // The breaks are the gaps between neighbouring sessions, so four sessions give three; the gap
    // from 15:00 to 21:00 is not among them.
    EXPECT_EQ(plan.breaks, (std::vector<std::string>{"02:30-09:00", "10:15-10:30", "11:30-13:30"}));
}

// With a cut-off text the plan can be dated: one window from Friday's night open to Monday's last
// close, the same whether asked for on Saturday, Sunday or Monday before the night open.
TEST(TimeSharingWindow, ANightExchangeDatesItsWindowOverTheWeekend) {
    const std::string cutoff = "23:00:00";
    struct Case {
        const char* name;
        int64_t now;
        bool dated;
        const char* start;
        const char* end;
    };
    // The cut-off matters on Friday: at 22:00 the window is still plain and ends now, while at
    // 23:30, past 23:00:00, it already reaches to Monday 15:00. From Monday's night open on, the
    // plan is plain again.
    const Case cases[] = {
        {"Sunday", Dec(13, 12, 0), true, "11 21:00", "14 15:00"},
        {"Saturday", Dec(12, 12, 0), true, "11 21:00", "14 15:00"},
        {"Monday before the night open", Dec(14, 12, 0), true, "11 21:00", "14 15:00"},
        {"Monday after the night open", Dec(14, 21, 30), false, "14 21:00", "14 21:30"},
        {"Friday before the cut-off", Dec(11, 22, 0), false, "11 21:00", "11 22:00"},
        {"Friday after the cut-off", Dec(11, 23, 30), true, "11 21:00", "14 15:00"},
        {"Wednesday", Dec(16, 12, 0), false, "15 21:00", "16 12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tool::TimeSharingPlan plan = Tool::PlanTimeSharing(kNightSessions, false, &cutoff, c.now);
        ASSERT_TRUE(plan.ok);
        EXPECT_EQ(plan.dated, c.dated);
        EXPECT_EQ(Text(plan.windowStart), c.start);
        EXPECT_EQ(Text(plan.windowEnd), c.end);
    }
    // The sessions after Friday night's skip Saturday and Sunday.
    const Tool::TimeSharingPlan sunday = Tool::PlanTimeSharing(kNightSessions, false, &cutoff, Dec(13, 12, 0));
    // A window's text is the date run together with the time on either side. Friday's night
    // session ends on Saturday the 12th at 02:30, and the day sessions follow on Monday the 14th.
    EXPECT_EQ(sunday.windows, (std::vector<std::string>{"2026121121:00-2026121202:30", "2026121409:00-2026121410:15",
                                                        "2026121410:30-2026121411:30", "2026121413:30-2026121415:00"}));
    // A first session before 20:30 is no night session.
    EXPECT_FALSE(Tool::PlanTimeSharing(kDaySessions, false, &cutoff, Dec(16, 10, 0)).dated);
}

// The days are month and day without a year, and both ends belong to the period.
TEST(TimeSharingWindow, DaylightSavingHoldsWithinItsDaysAndNeverForZoneZ) {
    struct Case {
        char zone;
        const char* begin;
        const char* end;
        int64_t now;
        bool daylight;
    };
    // The last day counts in full: 1 November 23:00 is inside, 2 November 00:00 is not. A begin
    // later than the end runs over the new year, so 10-01 to 04-01 takes in 16 December. Empty
    // dates mean no daylight saving.
    const Case cases[] = {
        {'A', "03-08", "11-01", WallSeconds(2026, 6, 1, 10, 0), true},
        {'A', "03-08", "11-01", WallSeconds(2026, 3, 8, 10, 0), true},
        {'A', "03-08", "11-01", WallSeconds(2026, 11, 1, 23, 0), true},
        {'A', "03-08", "11-01", WallSeconds(2026, 11, 2, 0, 0), false},
        {'A', "10-01", "04-01", WallSeconds(2026, 12, 16, 10, 0), true},
        {'Z', "03-08", "11-01", WallSeconds(2026, 6, 1, 10, 0), false},
        {'A', "", "", WallSeconds(2026, 6, 1, 10, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tool::InDaylightWindow(c.zone, c.begin, c.end, c.now), c.daylight)
            << c.zone << " " << c.begin << " " << c.end << " " << Text(c.now);
}

TEST(TimeSharingWindow, ATimeIsInARangeOnlyStrictlyInside) {
    struct Case {
        const char* time;
        std::vector<std::string> ranges;
        int inside;
    };
    // A range whose end is earlier than its start goes over midnight: 23:30 and 01:00 lie in
    // 23:00-02:00, but 00:00 itself is treated like a bound and stays outside. A range with equal
    // ends holds nothing, and being inside one of several ranges is enough.
    const Case cases[] = {
        {"12:00", {"11:30-13:00"}, 1}, {"11:30", {"11:30-13:00"}, 0}, {"13:00", {"11:30-13:00"}, 0},
        {"23:30", {"23:00-02:00"}, 1}, {"01:00", {"23:00-02:00"}, 1}, {"00:00", {"23:00-02:00"}, 0},
        {"03:00", {"23:00-02:00"}, 0}, {"10:00", {"10:00-10:00"}, 0}, {"10:00", {}, 0},
        {"10:20", {"02:30-09:00", "10:15-10:30"}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Tool::IsTimeInRanges(c.time, c.ranges), c.inside) << c.time;
}

// Since the ends of a break are not inside it, the bars at 11:30 and 13:00 survive while the one
// at 12:00 goes.
TEST(TimeSharingSeries, MinuteGapsAreFilledAndBarsInBreaksRemoved) {
    std::vector<stock> bars = {BarAt(Dec(16, 11, 28), 100), BarAt(Dec(16, 11, 30), 101), BarAt(Dec(16, 12, 0), 102),
                               BarAt(Dec(16, 13, 0), 103), BarAt(Dec(16, 13, 2), 104)};
    ASSERT_EQ(Tool::FillMinuteGaps(bars, {"11:30-13:00"}), 1);
    // 11:29 and 13:01 are the added minutes; nothing is added between 11:30 and 13:00, because
    // those minutes lie in the break.
    EXPECT_EQ(Times(bars), (std::vector<std::string>{"11:28", "11:29", "11:30", "13:00", "13:01", "13:02"}));
    EXPECT_EQ(bars[1].close, 100) << "a copy of the bar before it";
    EXPECT_EQ(bars[1].volume, 0);
    EXPECT_EQ(bars[1].amount, 7) << "the amount is kept";
    EXPECT_EQ(bars[4].close, 103);

    std::vector<stock> none;
    // Without a first bar there is nothing to copy, so both fills report 0.
    EXPECT_EQ(Tool::FillMinuteGaps(none, {}), 0);
    EXPECT_EQ(Tool::FillWindowGaps(none, {}), 0);
}

// Fills by dated windows instead of breaks, and reaches past the last bar inside a window: 09:04
// and 09:05 are added after 09:03.
TEST(TimeSharingSeries, WindowGapsAreFilledOnlyInsideTheWindows) {
    std::vector<stock> bars = {BarAt(Dec(14, 9, 0), 100), BarAt(Dec(14, 9, 3), 101), BarAt(Dec(14, 9, 10), 102)};
    ASSERT_EQ(Tool::FillWindowGaps(bars, {"2026121409:00-2026121409:05"}), 1);
    // 09:06 to 09:09 lie outside the window and stay missing, while the real bar at 09:10 is kept
    // although it is outside too.
    EXPECT_EQ(Times(bars), (std::vector<std::string>{"09:00", "09:01", "09:02", "09:03", "09:04", "09:05", "09:10"}));
    EXPECT_EQ(bars[1].close, 100);
    EXPECT_EQ(bars[1].volume, 0);
    // Cleared here, unlike in FillMinuteGaps, which keeps the copied amount.
    EXPECT_EQ(bars[1].amount, 0);
    EXPECT_EQ(bars[5].close, 101);
}

class TimeSharingJob : public HistoryClientFixture {
protected:
    // The length is given because the literal holds zeros, at which a plain string would end after
    // "AU".
    std::string Code() const { return std::string("AU\0\0\0\0\0", 7); }
};

// Wednesday 10:00 with the sessions 9:00-11:30|13:30-15:00: the job asks for
// the minutes from Tuesday 09:00, makes the day whole and saves it.
TEST_F(TimeSharingJob, TheDayIsRequestedCompletedSavedAndAnnounced) {
    SetClock(2024, 1, 3, 10, 0, 30);  // half a minute in: the series still ends at 10:00
    std::vector<stock> bars;
    // 09:30 is left out to make a gap inside the series, and the bars stop at 09:57, three minutes
    // before the clock.
    for (int64_t t = WallSeconds(2024, 1, 3, 9, 0); t <= WallSeconds(2024, 1, 3, 9, 57); t += 60)
        if (t != WallSeconds(2024, 1, 3, 9, 30)) bars.push_back(BarAt(t, 500));
    m_peer.SetBars("AU", SERIES_MINUTE, bars);
    EXPECT_EQ(m_client.DoTimeSharingJob(Code().data(), 1), 1);
    ASSERT_EQ(m_peer.RequestCount(), 1u);
    const HistoryPeerRequest request = m_peer.Requests().front();
    EXPECT_EQ(request.requestCode, kRequestMinutesRange);
    // The open of the trading day before, though the window itself starts on Wednesday; the end
    // has its seconds dropped.
    EXPECT_EQ(request.startTime, "20240102090000");
    EXPECT_EQ(request.endTime, "20240103100000");
    EXPECT_EQ(m_notices[DATATYPE_TIME_SHARING], 1);

    std::vector<stock> saved;
    ASSERT_EQ(store.CopyHistoryBars("AU", SERIES_TIME, saved), 1);
    ASSERT_FALSE(saved.empty());
    // Extended with copies of 09:57 up to now, the missing 09:30 filled,
    // and the front filled back to the request's start outside the breaks.
    EXPECT_EQ(Times(saved).back(), "10:00");
    EXPECT_EQ(saved.back().volume, 0);
    EXPECT_EQ(saved.back().close, 500);
    EXPECT_EQ(Times(saved).front(), "09:00");
    // The 2nd: no bar came for Tuesday, so the front is made of filled bars.
    EXPECT_EQ(saved.front().day, 2);
    const std::vector<std::string> times = Times(saved);
    EXPECT_EQ(std::count(times.begin(), times.end(), "09:30"), 2) << "Tuesday's front fill and Wednesday's gap";
    EXPECT_EQ(std::count(times.begin(), times.end(), "12:00"), 0) << "no bar inside the lunch break";
    EXPECT_TRUE(platform::FileExists(SeriesFilePath(SERIES_TIME, "SHFE", "AU")));
}

// A later download that brings nothing (an empty reply, a silent server)
// keeps the saved day: the file stays as it was and the cache, which the
// charts follow, holds its bars again.
TEST_F(TimeSharingJob, ADownloadThatBringsNothingKeepsTheSavedDayInTheFileAndTheCache) {
    const struct {
        const char* name;
        CHistoryServerPeer::Fault fault;
    } cases[] = {{"empty reply", CHistoryServerPeer::Fault::None}, {"silent server", CHistoryServerPeer::Fault::Silence}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        SetClock(2024, 1, 3, 10, 0, 30);
        std::vector<stock> bars;
        for (int64_t t = WallSeconds(2024, 1, 3, 9, 0); t <= WallSeconds(2024, 1, 3, 9, 57); t += 60)
            bars.push_back(BarAt(t, 500));
        // Undone here because the peer keeps the setting of the round before.
        m_peer.SetFault(CHistoryServerPeer::Fault::None);
        m_peer.SetBars("AU", SERIES_MINUTE, bars);
        ASSERT_EQ(m_client.DoTimeSharingJob(Code().data(), 1), 1);
        const std::string file = platform::InstallPath(SeriesFilePath(SERIES_TIME, "SHFE", "AU")).string();
        const std::optional<std::string> before = platform::ReadWholeFile(file);
        ASSERT_TRUE(before);
        std::vector<stock> downloaded;
        // Taken from the cache after the good download, as the measure for what must be there
        // after the bad one.
        ASSERT_EQ(store.CopyHistoryBars("AU", SERIES_TIME, downloaded), 1);

        // Cleared in both rounds, so the silent server has no bars to give either.
        m_peer.SetBars("AU", SERIES_MINUTE, {});
        m_peer.SetFault(row.fault);
        // Without this the notice of the good download would be counted as well.
        m_notices.clear();
        // The job reports failure and still sends one notice, because there is a saved day to
        // show.
        EXPECT_EQ(m_client.DoTimeSharingJob(Code().data(), 1), 0);
        EXPECT_EQ(platform::ReadWholeFile(file), before);
        std::vector<stock> kept;
        ASSERT_EQ(store.CopyHistoryBars("AU", SERIES_TIME, kept), 1);
        EXPECT_EQ(Times(kept), Times(downloaded));
        EXPECT_EQ(m_notices[DATATYPE_TIME_SHARING], 1) << "the charts are told to show it";
    }
}

// The first four calls end before anything is sent: null codes, a second argument of 2, a code the
// market does not have, and a time for which no plan can be made.
TEST_F(TimeSharingJob, RefusedJobsAskNothing) {
    EXPECT_EQ(m_client.DoTimeSharingJob(nullptr, 1), 0);
    EXPECT_EQ(m_client.DoTimeSharingJob(Code().data(), 2), 0);
    EXPECT_EQ(m_client.DoTimeSharingJob(std::string("ZZ\0\0\0\0\0", 7).data(), 1), 0);
    SetClock(2024, 1, 7, 8, 0);  // a Sunday before the open
    EXPECT_EQ(m_client.DoTimeSharingJob(Code().data(), 1), 0);
    EXPECT_EQ(m_peer.RequestCount(), 0u);
    // An empty reply leaves nothing to save.
    SetClock(2024, 1, 3, 10, 0);
    // This one does reach the server, but with no day saved earlier a failed download sends no
    // notice.
    EXPECT_EQ(m_client.DoTimeSharingJob(Code().data(), 1), 0);
    EXPECT_EQ(m_peer.RequestCount(), 1u);
    EXPECT_EQ(m_notices[DATATYPE_TIME_SHARING], 0);
}

TEST_F(TimeSharingJob, NightExchangesAreReadWithTheirFirstTextKept) {
    ASSERT_TRUE(platform::WriteWholeFile(platform::InstallPath("NightExchange.ini").string(), "; night exchanges\r\n1,23:00:00  \r\n1,22:00:00\r\n"
                                                              "7,02:30:00\r\nno comma\r\n"));
    // A key's first text wins, so the second line for 1 is ignored; trailing blanks go, the line
    // starting with a semicolon is skipped, and a line without a comma is kept whole under 0.
    m_client.ReadNightExchanges(platform::InstallPath("NightExchange.ini").string());
    EXPECT_EQ(m_client.NightExchanges(),
              (std::map<int, std::string>{{0, "no comma"}, {1, "23:00:00"}, {7, "02:30:00"}}));
    // A file that can't be read empties the map; the entries read before do not stay.
    m_client.ReadNightExchanges(platform::InstallPath("missing.ini").string());
    EXPECT_TRUE(m_client.NightExchanges().empty());
}

}  // namespace
