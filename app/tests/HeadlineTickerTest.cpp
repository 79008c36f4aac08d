// The frame's headline ticker: the lines it builds from the history and the
// live title stores through the marquee's category letters, the news
// notices that rebuild it, and the news timer they arm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "feed/FeedDateTime.h"
#include "feed/FeedFlags.h"
#include "feed/RecentTitleRing.h"
#include "market/NewsTitleStore.h"
#include "market/StoreLinks.h"
#include "testing/NewsFeedPackets.h"

using namespace platform::ui;

namespace {

// The zeroed fields leave the title without a time of its own, so its line shows the feed clock's.
// The number gives a 17-character id: 42 becomes N0000000000000042.
NEWS_TITLE Title(char category, const std::string& text, int number) {
    NEWS_TITLE title{};
    title.category = category;
    title.classKey = 'x';
    char id[32];
    std::snprintf(id, sizeof id, "N%016d", number);
    std::memcpy(title.id, id, sizeof title.id);
    // The terminator goes through the conversion with the text, and the copy stops at the field's
    // size, so a long title is cut rather than written past the field.
    const std::string stored = StoredTitleForm(text + '\0');
    std::memcpy(title.title, stored.data(), std::min(stored.size(), sizeof title.title));
    return title;
}

// Titles "<prefix>0" ... of the categories given, one letter a title.
std::vector<NEWS_TITLE> Titles(const std::string& prefix, const std::string& categories) {
    std::vector<NEWS_TITLE> titles;
    for (size_t i = 0; i < categories.size(); ++i)
        titles.push_back(Title(categories[i], prefix + std::to_string(i), static_cast<int>(i)));
    return titles;
}

// Tests fill the two global title stores, then make the frame rebuild its lines by a refresh call,
// a change of categories or a news notice, and compare what the lines hold.
class HeadlineTickerTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        // Fixes the clock at 09:05, the time a line shows for a title that has none of its own.
        TheFeedClock().SetServerTime(2026, 12, 15, 9, 5);
    }
    void TearDown() override {
        // The stores, the connection source and the login flag outlive the frame, so they are
        // cleared for the next test.
        HistoryTitleStore().StoreTitles(nullptr, 0);
        HistoryTitleStore().SetFilledCount(0);
        RealTimeTitleStore().Reset();
        SetAgentConnectedSource(nullptr);
        g_bLoggedIn = 0;
        MainFrameTest::TearDown();
    }
    static void Fill(const std::vector<NEWS_TITLE>& history, const std::vector<NEWS_TITLE>& live) {
        HistoryTitleStore().StoreTitles(history.data(), static_cast<int>(history.size()));
        HistoryTitleStore().SetFilledCount(static_cast<uint16_t>(history.size()));
        RealTimeTitleStore().Reset();
        for (const NEWS_TITLE& title : live) RealTimeTitleStore().Add(title, HistoryTitleStore().Capacity());
    }
    // The titles of the frame's lines, and the bar's ring holding the same lines.
    std::vector<std::string> Shown() {
        std::vector<std::string> titles;
        // Cuts the 19-character key and the six characters of time, so "N0000000000000003Ax09:05
        // h3" gives "h3". A line shorter than 25 characters would make substr throw.
        for (const std::string& line : frame->Tickers().HeadlineTicker().TickerLines()) titles.push_back(line.substr(19 + 6));
        EXPECT_EQ(frame->MarqueeBar().Headlines().Lines(), frame->Tickers().HeadlineTicker().TickerLines());
        return titles;
    }
    static std::vector<std::string> Names(const std::string& prefix, std::vector<int> numbers) {
        std::vector<std::string> names;
        for (int n : numbers) names.push_back(prefix + std::to_string(n));
        return names;
    }
};

}  // namespace

// Setting the categories rebuilds the lines here, with no separate refresh call; an empty choice
// means every category. History is walked from the newest title back, live titles follow oldest
// first, and the last ten of the joined lines stay: four history and twenty live titles leave l10
// to l19.
TEST_F(HeadlineTickerTest, ARefreshTakesTheNewestTitlesOfTheChosenCategories) {
    struct Case {
        const char* what;
        std::string history;  // the category of each history title, oldest first
        std::string live;     // and of each live title
        std::vector<char> letters;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"history newest first", "AAAA", "", {}, Names("h", {3, 2, 1, 0})},
        {"ten of fifteen", "AAAAAAAAAAAAAAA", "", {}, Names("h", {14, 13, 12, 11, 10, 9, 8, 7, 6, 5})},
        {"only the letters chosen", "ABABAB", "", {'B'}, Names("h", {5, 3, 1})},
        {"two letters", "ABCABC", "", {'C', 'A'}, Names("h", {5, 3, 2, 0})},
        {"a letter of no title", "ABAB", "BA", {'Z'}, {}},
        {"skipped titles do not count toward ten", "BBBBBBBBBBBBAAAAAAAAAAAA", "", {'B'},
         Names("h", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
        {"history then live, the ten newest kept", "AAAA", std::string(20, 'A'), {},
         Names("l", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
        {"live titles filtered too", "AB", "ABAB", {'A'}, {"h0", "l0", "l2"}},
    };
    // The frame is kept from case to case, so the case whose letter matches no title also shows
    // that the four lines of the case before it are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(Titles("h", c.history), Titles("l", c.live));
        frame->Tickers().HeadlineTicker().SetHeadlineCategories(c.letters);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// An empty history store leaves the lines alone even when live titles are there: h1 and h0 stay,
// and neither l0 nor l1 appears. A filled history in which no category matches does empty the
// lines.
TEST_F(HeadlineTickerTest, WithoutHistoryTitlesARefreshKeepsTheLinesItHad) {
    Fill(Titles("h", "AA"), {});
    frame->Tickers().HeadlineTicker().RefreshTicker(1);
    ASSERT_EQ(Shown(), Names("h", {1, 0}));
    Fill({}, Titles("l", "AA"));
    frame->Tickers().HeadlineTicker().RefreshTicker(1);
    EXPECT_EQ(Shown(), Names("h", {1, 0}));
}

TEST_F(HeadlineTickerTest, ALineIsTheIdTheLettersTheFeedsTimeAndTheTitle) {
    Fill({Title('B', "铜价上涨 & 更多", 42)}, {});
    frame->Tickers().HeadlineTicker().RefreshTicker(1);
    ASSERT_EQ(frame->Tickers().HeadlineTicker().TickerLines().size(), 1u);
    EXPECT_EQ(frame->Tickers().HeadlineTicker().TickerLines()[0], "N0000000000000042Bx09:05 铜价上涨 & 更多");
    // An id of two characters is padded with blanks to 17, so the two letters stay at the key's
    // end and the time still starts at position 19, where the cuts at fixed offsets expect it.
    NEWS_TITLE shortId = Title('C', "t", 1);
    std::memset(shortId.id, 0, sizeof shortId.id);
    std::memcpy(shortId.id, "N7", 2);
    EXPECT_EQ(CHeadlineTicker::TickerLine(shortId), "N7               Cx09:05 t") << "the key keeps its 19 characters";
}

TEST_F(HeadlineTickerTest, ATitleWithItsOwnTimeShowsItAndTheLiveLinesStayBounded) {
    NEWS_TITLE timed = Title('B', "t", 7);
    // The eight date digits are followed by 0931, which becomes the line's "09:31".
    std::memcpy(timed.time, "20261215093112000", sizeof timed.time);
    EXPECT_EQ(CHeadlineTicker::TickerLine(timed).substr(19, 6), "09:31 ") << "not the feed's 09:05";
    Fill(Titles("h", "A"), {});
    frame->Tickers().HeadlineTicker().RefreshTicker(1);
    // Three times as many live titles as the ring has slots pass through, one notice each, so a
    // list that only grew would exceed the limit; the newest must still come last.
    for (int i = 0; i < 3 * CRecentTitleRing::kSlots; ++i) {
        RealTimeTitleStore().Add(Title('A', "live" + std::to_string(i), 100 + i), 25000);
        frame->SendMessage(WM_NEWS_UPDATE, 0, 0);
    }
    EXPECT_LE(frame->Tickers().HeadlineTicker().TickerLines().size(), static_cast<size_t>(CRecentTitleRing::kSlots));
    EXPECT_EQ(frame->Tickers().HeadlineTicker().TickerLines().back().substr(25), "live" + std::to_string(3 * CRecentTitleRing::kSlots - 1));
}

TEST_F(HeadlineTickerTest, ANewLiveTitleJoinsTheHeadlinesWhenItsCategoryIsChosen) {
    Fill(Titles("h", "AB"), {});
    frame->Tickers().HeadlineTicker().SetHeadlineCategories({'A'});
    ASSERT_EQ(Shown(), (std::vector<std::string>{"h0"}));
    struct Case {
        char category;
        size_t lines;  // the frame's lines after the title's notice
    };
    const Case cases[] = {{'B', 1}, {'A', 2}};
    int number = 0;
    // The cases build on each other: new0 of category B leaves the single line h0, then new1 of
    // category A is added as the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        RealTimeTitleStore().Add(Title(c.category, "new" + std::to_string(number++), 100), 25000);
        frame->SendMessage(WM_NEWS_UPDATE, 0, 0);
        EXPECT_EQ(frame->Tickers().HeadlineTicker().TickerLines().size(), c.lines);
    }
    EXPECT_EQ(frame->Tickers().HeadlineTicker().TickerLines().back().substr(25), "new1");
    EXPECT_EQ(frame->MarqueeBar().Headlines().Lines().back(), frame->Tickers().HeadlineTicker().TickerLines().back())
        << "the bar's ring is not full, so the line is placed at once";
}

// A first download that failed (3) arms the timer too, so that it is tried
// again: a history server down at login would leave news off all session.
TEST_F(HeadlineTickerTest, TheNewsNoticesRefreshTheTickerAndArmTheTimerOnceTheFirstDownloadEnded) {
    // The timer needs both a login and a connection, so with both given the notice kind alone
    // decides the outcome.
    SetAgentConnectedSource([] { return true; });
    g_bLoggedIn = 1;
    struct Case {
        WParam kind;
        bool refreshed;
        uint32_t period;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {3, true, 5u * 60000u}, {4, false, 0}, {2, true, 5u * 60000u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The title's name carries the kind: kind 3 must show a line ending in h30, and the lines
        // it leaves behind cannot pass for a refresh by kind 4.
        Fill(Titles("h" + std::to_string(c.kind), "A"), {});
        // Removes the timer a former case armed, so the period read below can only come from this
        // notice.
        frame->KillTimer(CFrameNews::kNewsTimer);
        EXPECT_EQ(frame->SendMessage(WM_NEWS_INIT, c.kind, 0), 1);
        const bool refreshed = !frame->Tickers().HeadlineTicker().TickerLines().empty() && frame->Tickers().HeadlineTicker().TickerLines()[0].ends_with("h" + std::to_string(c.kind) + "0");
        EXPECT_EQ(refreshed, c.refreshed);
        EXPECT_EQ(frame->TimerPeriod(CFrameNews::kNewsTimer), c.period);
    }
}

// Minutes that are missing or below five count as five, and the period is in milliseconds: "3"
// gives 300000 and "12" gives 720000. Logged out or unconnected, the call returns 0 and no timer
// runs.
TEST_F(HeadlineTickerTest, TheNewsTimerRunsEveryConfiguredMinutesButNotUnderFiveAndOnlyOnline) {
    struct Case {
        const char* time;  // setup.ini [NEWS_TIMER] "Time"; null: missing (first, before any is written)
        bool loggedIn;
        bool connected;
        uint32_t minutes;  // 0: no timer
    };
    const Case cases[] = {
        {nullptr, true, true, 5}, {"0", true, true, 5},    {"3", true, true, 5},    {"4", true, true, 5},
        {"12", true, true, 12},   {"12", false, true, 0}, {"12", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.time ? c.time : "missing") << " " << c.loggedIn << c.connected);
        if (c.time) platform::ProfileWriteString("setup.ini", "NEWS_TIMER", "Time", c.time);
        g_bLoggedIn = c.loggedIn ? 1 : 0;
        // The source stays set after this pass of the loop, so the lambda takes its own copy of
        // the value.
        const bool connected = c.connected;
        SetAgentConnectedSource([connected] { return connected; });
        frame->KillTimer(CFrameNews::kNewsTimer);
        EXPECT_EQ(frame->News().StartNewsTimer(), c.minutes * 60000u);
        EXPECT_EQ(frame->TimerPeriod(CFrameNews::kNewsTimer), c.minutes * 60000u);
    }
}
