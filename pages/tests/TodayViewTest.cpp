// The intraday chart: its minute slots over lunch breaks and a night
// session past midnight, where the day's bars fall, its price range, and a
// chart of a page that follows its code's live minutes.
#include <gtest/gtest.h>

#include <cstring>

#include "pages/PageViewType.h"
#include "chart/ViewServices.h"
#include "chart/tests/FakePageHost.h"
#include "feed/FeedDateTime.h"
#include "feed/FeedResults.h"
#include "feed/TradingSessionTable.h"
#include "market/AllCodeInfo.h"
#include "market/tests/ChartFixture.h"
#include "pages/DrawGraphDoc.h"
#include "pages/TodayView.h"
#include "pages/Tree.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Each period reads open hour, open minute, close hour, close minute, and its place in the list
// becomes its session index. That order matters: the last period is the one the slot builder puts
// in front for the previous date. An empty list gives a session count of 0.
TRADING_SESSION_ENTRY Sessions(std::vector<std::array<int, 4>> periods) {
    TRADING_SESSION_ENTRY entry{};
    // Five bytes take the four letters and the terminating zero.
    std::memcpy(entry.market, "SHFE", 5);
    for (size_t i = 0; i < periods.size(); ++i) {
        entry.openHour[i] = static_cast<uint8_t>(periods[i][0]);
        entry.openMinute[i] = static_cast<uint8_t>(periods[i][1]);
        entry.closeHour[i] = static_cast<uint8_t>(periods[i][2]);
        entry.closeMinute[i] = static_cast<uint8_t>(periods[i][3]);
    }
    entry.sessionCount = static_cast<uint8_t>(periods.size());
    return entry;
}

// Builds a one-minute bar from a date written as a yyyymmdd number. All four prices equal the
// close, so a test can recognise a placed bar by its close alone, and the volume is 1 unless the
// test overwrites it.
stock Bar(int date, int hour, int minute, int32_t close) {
    stock bar{};
    // 20240103 / 10000 gives 2024, 20240103 / 100 % 100 gives 1, and 20240103 % 100 gives 3.
    bar.year = static_cast<int16_t>(date / 10000);
    bar.month = static_cast<uint8_t>(date / 100 % 100);
    bar.day = static_cast<uint8_t>(date % 100);
    bar.hour = static_cast<uint8_t>(hour);
    bar.minute = static_cast<uint8_t>(minute);
    bar.open = bar.high = bar.low = bar.close = close;
    bar.volume = 1;
    return bar;
}

// The slots start with the last session, standing for the previous date, and then hold all
// sessions of today in order; todayStart is the index where today begins. In the first case the
// night session's 121 minutes lead, then come 76 + 61 + 91 + 121, which makes 470. A session
// counts both its opening and its closing minute.
TEST(TodaySlots, SessionsGiveTheirMinutesAndTheLastSessionLeadsForThePreviousDate) {
    struct Case {
        const char* name;
        TRADING_SESSION_ENTRY sessions;
        size_t slots;
        int todayStart;
        std::vector<std::array<int, 3>> probes;  // slot, hour, minute
    };
    const std::vector<Case> cases = {
        {"a day with a night session",
         Sessions({{9, 0, 10, 15}, {10, 30, 11, 30}, {13, 30, 15, 0}, {21, 0, 23, 0}}),
         470,
         121,
         {{0, 21, 0}, {120, 23, 0}, {121, 9, 0}, {196, 9, 0 + 75}, {197, 10, 30}, {258, 13, 30}, {349, 21, 0}}},
        {"a lunch break is left out",
         Sessions({{9, 30, 11, 30}, {13, 0, 15, 0}}),
         121 + 121 + 121,
         121,
         {{121, 9, 30}, {241, 11, 30}, {242, 13, 0}}},
        {"a night session past midnight counts on into the next day",
         Sessions({{9, 0, 11, 30}, {21, 0, 1, 0}}),
         241 + 151 + 241,
         241,
         {{179, 23, 59}, {180, 0, 0}, {240, 1, 0}, {241, 9, 0}}},
        {"a session opening on the hour keeps its minute 0", Sessions({{9, 0, 9, 2}}), 6, 3, {{3, 9, 0}, {5, 9, 2}}},
        {"an hour past 23 builds nothing", Sessions({{9, 0, 24, 0}}), 0, 0, {}},
        {"no session builds nothing", Sessions({}), 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 shows that the builder writes the index itself, since the cases that
        // build nothing expect 0 rather than an untouched value.
        int todayStart = -1;
        const std::vector<TodaySlot> slots = BuildTodaySlots(c.sessions, &todayStart);
        ASSERT_EQ(slots.size(), c.slots);
        EXPECT_EQ(todayStart, c.todayStart);
        for (const auto& [slot, hour, minute] : c.probes) {
            const TodaySlot& each = slots[static_cast<size_t>(slot)];
            // Both sides are compared as minutes of the day, so a probe may be written as 9:75: 9
            // * 60 + 75 is 615, the same as 10:15.
            EXPECT_EQ(each.hour * 60 + each.minute, hour * 60 + minute) << "slot " << slot;
        }
    }
    // 9:00 to 10:15 is 75 minutes apart, plus one because both ends count.
    EXPECT_EQ(TodaySessionMinutes(9, 0, 10, 15), 76);
    // A close earlier than the open lies on the next day: 21:00 to 2:30 is 330 minutes, plus one.
    EXPECT_EQ(TodaySessionMinutes(21, 0, 2, 30), 331);
    // Minute 60 is out of range, and -1 reports it, distinct from any real length.
    EXPECT_EQ(TodaySessionMinutes(9, 60, 10, 0), -1);
}

// The layout is three slots for the previous night, five for today's morning and three for today's
// night. The 21:00 bar of 2 January therefore lands in slot 0, today's 9:01 in slot 3 + 1 = 4, and
// today's 21:01 in slot 3 + 5 + 1 = 9. The same clock time occurs in both parts, so the date
// decides which one takes the bar.
TEST(TodaySlots, TodaysBarsAndThePreviousDatesFallIntoTheirOwnParts) {
    int todayStart = 0;
    std::vector<TodaySlot> slots = BuildTodaySlots(Sessions({{9, 0, 9, 4}, {21, 0, 21, 2}}), &todayStart);
    ASSERT_EQ(todayStart, 3);
    const std::vector<stock> bars = {Bar(20240101, 21, 1, 10), Bar(20240102, 21, 0, 20), Bar(20240102, 21, 2, 21),
                                     Bar(20240103, 9, 1, 30), Bar(20240103, 21, 1, 31)};
    PlaceTodayBars(slots, todayStart, bars, 20240103);
    std::vector<int32_t> closes;
    for (const TodaySlot& slot : slots) closes.push_back(slot.hasBar ? slot.bar.close : -1);
    EXPECT_EQ(closes, (std::vector<int32_t>{20, -1, 21, -1, 30, -1, -1, -1, -1, 31, -1}))
        << "the date before the previous trading date is not shown";

    // No bar here carries today's date 20240103, so the newest date in the list, 20240102, counts
    // as the previous one.
    std::vector<TodaySlot> older = BuildTodaySlots(Sessions({{9, 0, 9, 4}}), &todayStart);
    PlaceTodayBars(older, todayStart, {Bar(20240102, 9, 0, 5), Bar(20240102, 9, 1, 6)}, 20240103);
    int placed = 0;
    for (const TodaySlot& slot : older) placed += slot.hasBar;
    EXPECT_EQ(placed, 2) << "a day that is not today shows in the previous date's part only";
    // With a single session, slot 0 is 9:00 of the previous date and slot 5 is 9:00 of today, so
    // this pins the part as well as the count.
    EXPECT_TRUE(older[0].hasBar);

    // The bar of the year 1899 stands between two good ones of today. Neither neighbour may stay
    // placed, so the earlier bar must not survive the later failure either.
    std::vector<TodaySlot> damaged = BuildTodaySlots(Sessions({{9, 0, 9, 4}}), &todayStart);
    PlaceTodayBars(damaged, todayStart, {Bar(20240103, 9, 0, 5), Bar(18990103, 9, 1, 6), Bar(20240103, 9, 2, 7)},
                   20240103);
    for (const TodaySlot& slot : damaged) EXPECT_FALSE(slot.hasBar) << "a damaged record abandons the file's bars";
}

// Today's real-time minutes go into today's part only, each into the
// first slot of its minute; a bar of another date, even of the same day of
// another month, stays out.
TEST(TodaySlots, TodaysRealTimeMinutesFillTodaysSlotsOnly) {
    int todayStart = 0;
    std::vector<TodaySlot> slots = BuildTodaySlots(Sessions({{9, 0, 9, 2}, {21, 0, 21, 1}}), &todayStart);
    ASSERT_EQ(todayStart, 2);
    // The bars are out of time order on purpose: 21:00 comes before 9:01. Today starts at slot 2,
    // so 21:00 goes to slot 2 + 3 = 5 and not to slot 0, which has the same clock time in the
    // previous date's part.
    MergeTodayMinutes(slots, todayStart,
                      {Bar(20240103, 21, 0, 40), Bar(20240103, 9, 1, 41), Bar(20231203, 9, 2, 42), Bar(20240103, 9, 2, 43)},
                      20240103);
    std::vector<int32_t> closes;
    for (const TodaySlot& slot : slots) closes.push_back(slot.hasBar ? slot.bar.close : -1);
    EXPECT_EQ(closes, (std::vector<int32_t>{-1, -1, -1, 41, 43, 40, -1}));
}

// The larger distance from the base price is used on both sides. The high of 3050 lies 50 above
// 3000 and the low of 2980 only 20 below, so the minimum is widened to 2950. The volume maximum is
// taken separately, without any such widening.
TEST(TodaySlots, ThePriceRangeIsMadeSymmetricAboutTheBasePrice) {
    std::vector<TodaySlot> slots(2);
    slots[0] = {9, 0, true, Bar(20240103, 9, 0, 3050)};
    slots[1] = {9, 1, true, Bar(20240103, 9, 1, 2980)};
    slots[1].bar.volume = 7;
    const TodayRange range = TodayPriceRange(slots, 0, 2, 3000);
    EXPECT_TRUE(range.seen);
    EXPECT_EQ(range.maximum, 3050);
    EXPECT_EQ(range.minimum, 2950);
    EXPECT_EQ(range.volumeMaximum, 7);
    // The end index is one past the last slot, so 2 to 2 covers nothing and no price is seen.
    EXPECT_FALSE(TodayPriceRange(slots, 2, 2, 3000).seen);
}

// A minute whose bar carries no price (0 or the feed's no-value mark) must
// not pull the range down to it: the chart would show a range from 0.
TEST(TodaySlots, AMinuteWithoutAPriceStaysOutOfThePriceRange) {
    struct Minute {
        int32_t high;
        int32_t low;
        int32_t close;
        int64_t volume;
    };
    // A base price of 0 leaves the range as the bars give it, as in the first case with 3050 and
    // 2990. When no price is seen, the maximum and minimum keep their reversed starting values of
    // -1000000 and 1000000 even if a base price is given, so callers must test seen before using
    // them. Volume is counted in every case, priced or not.
    struct Case {
        const char* name;
        std::vector<Minute> minutes;
        int basePrice;
        bool seen;
        double maximum;
        double minimum;
        double volume;
    };
    const Case cases[] = {
        {"a zero low falls back to the close", {{3050, 0, 3040, 1}, {3020, 2990, 3000, 2}}, 0, true, 3050, 2990, 2},
        {"a minute of zeros counts its volume only", {{0, 0, 0, 9}, {3050, 2980, 3000, 1}}, 3000, true, 3050, 2950, 9},
        {"the no-value mark", {{kNoValuePrice, kNoValuePrice, kNoValuePrice, 1}, {3010, 3000, 3005, 1}}, 0, true,
         3010, 3000, 1},
        {"a zero close leaves no price at all", {{3050, 0, 0, 4}}, 0, false, -1000000, 1000000, 4},
        {"nothing but priceless minutes", {{0, 0, 0, 1}, {kNoValuePrice, 0, kNoValuePrice, 1}}, 3000, false, -1000000,
         1000000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TodaySlot> slots;
        for (const Minute& minute : c.minutes) {
            // Bar sets high and low to the close, so the case's own high, low and volume have to
            // be written over it afterwards.
            TodaySlot slot{9, static_cast<int>(slots.size()), true, Bar(20240103, 9, 0, minute.close)};
            slot.bar.high = minute.high;
            slot.bar.low = minute.low;
            slot.bar.volume = minute.volume;
            slots.push_back(slot);
        }
        const TodayRange range = TodayPriceRange(slots, 0, static_cast<int>(slots.size()), c.basePrice);
        EXPECT_EQ(range.seen, c.seen);
        EXPECT_EQ(range.maximum, c.maximum);
        EXPECT_EQ(range.minimum, c.minimum);
        EXPECT_EQ(range.volumeMaximum, c.volume);
    }
}

// In these rows the step is the next multiple of five above half the range, and the lowest label
// is the middle less that step. A half range of 50 gives step 55 and 3000 - 55 = 2945; a half
// range of 9.5 gives step 10 and, with the fraction dropped, 38499. For 100 and 0 the result would
// be 50 - 55 = -5, which is held at 0.
TEST(TodaySlots, TheLabelsRunInStepsOfFiveFromAStepBelowTheMiddle) {
    struct Case {
        double maximum;
        double minimum;
        int labelMinimum;
        int labelMaximum;
    };
    const Case cases[] = {
        {3050, 2950, 2945, 3052},  // step 55 about 3000
        {100, 0, 0, 105},          // never below 0
        {10, 10, 5, 12},           // one price: the smallest step
        {38519, 38500, 38499, 38519},  // step 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " .. " + std::to_string(c.minimum));
        const TodayLabels labels = TodayLabelRange({c.maximum, c.minimum, 1, true});
        EXPECT_EQ(labels.minimum, c.labelMinimum);
        EXPECT_EQ(labels.maximum, c.labelMaximum);
    }
}

// An intraday chart of AU bound to a page node, its exchange's sessions set.
class TodayPage : public ChartFixture {
protected:
    void SetUp() override {
        ChartFixture::SetUp();
        EnsureTestApplication();
        // These sessions hold 151 and 91 minutes, the lengths the slot counts below are built
        // from.
        ConverterSessionTable().LoadFromText("SET TIME:SHFE 09:00-11:30 13:30-15:00\r\n");
        // The server date decides which bars count as today's, so it must match the date of the
        // quotes the tests send.
        TheFeedClock().SetServerTime(2024, 1, 3, 10, 0);
        OpenCaches();
        node.m_nPageViewType = PageViewType::Intraday;
        std::strncpy(node.m_szCode, "AU", 6);
        node.m_nDecimal = 2;
    }
    void TearDown() override {
        // A test whose Create failed reaches this point without a window, hence the check. Events
        // still queued after the destruction are run here, while the fixture's objects are alive.
        if (view.Exists()) view.Destroy();
        ProcessPendingEvents();
        // Only this suite gives the tests a session table and a server time.
        ConverterSessionTable().LoadFromText("");
        TheFeedClock().StartFromLocalTime();
        ChartFixture::TearDown();
    }
    // Announces a new price for the code but carries no price itself; a test first calls Quote to
    // set the price and time, then this to make the chart take them up.
    void Trade(const char* code) {
        FeedUpdateBlock block;
        block.SetCode(code);
        document.DispatchQuoteUpdate(kUpdateNewPrice, &block);
    }

    // Members are destroyed in reverse order, so the view goes before the node it is bound to and
    // the document it was added to.
    CDrawGraphDoc document;
    CTree node;
    CTodayView view;
};

TEST_F(TodayPage, ATradeOfItsCodeFillsTheChartsMinuteWhileItsPageShows) {
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 600, 400}, WS_POPUP));
    view.BindPane(PaneBinding(node));
    document.AddView(view);
    ASSERT_TRUE(view.Loaded());
    // The previous date's afternoon session comes first, then today's morning and afternoon.
    EXPECT_EQ(view.Slots().size(), 91u + 151u + 91u);
    EXPECT_EQ(view.LastFilledSlot(), nullptr);

    Quote({2024, 1, 3, 10, 0, 5, 2500});
    FakePageHost host;
    host.shown = false;
    Trade("AU");
    EXPECT_EQ(view.LastFilledSlot(), nullptr) << "a hidden page's chart does no work";
    host.shown = true;
    Trade("CU");
    EXPECT_EQ(view.LastFilledSlot(), nullptr) << "another code is not the chart's";
    // Trailing blanks do not count in the comparison of codes. The 10:00 quote was given while the
    // page was hidden, and this first notice to a shown page still brings it in.
    Trade("AU    ");
    const TodaySlot* last = view.LastFilledSlot();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->hour, 10);
    EXPECT_EQ(last->minute, 0);
    EXPECT_EQ(last->bar.close, 2500);
    // The distance from the first slot is the slot's index; today's part begins at 91.
    EXPECT_GE(last - view.Slots().data(), view.TodayStart()) << "today's part";

    Quote({2024, 1, 3, 10, 1, 0, 2510});
    Trade("AU");
    ASSERT_NE(view.LastFilledSlot(), nullptr);
    EXPECT_EQ(view.LastFilledSlot()->minute, 1);
}

// A code no minute chart shows has no live minute entry a history job
// opened: the intraday chart's own binding has the store form its minutes.
TEST_F(TodayPage, ItsCodesTradesFillItsMinutesWithNoMinuteChartOfTheCodeOpen) {
    // The entry has to be gone before the view is bound, otherwise the minutes could come from a
    // series that was already open and would prove nothing about the binding.
    ASSERT_EQ(store.CloseSeriesCache("AU", "SHFE", SERIES_MINUTE, 1), 1);
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 600, 400}, WS_POPUP));
    view.BindPane(PaneBinding(node));
    document.AddView(view);
    Quote({2024, 1, 3, 10, 0, 5, 2500});
    Trade("AU");
    const TodaySlot* last = view.LastFilledSlot();
    ASSERT_NE(last, nullptr) << "today's minute of the trade";
    EXPECT_EQ(last->hour * 60 + last->minute, 10 * 60);
    EXPECT_EQ(last->bar.close, 2500);
    Quote({2024, 1, 3, 10, 1, 0, 2510});
    Trade("AU");
    ASSERT_NE(view.LastFilledSlot(), nullptr);
    EXPECT_EQ(view.LastFilledSlot()->minute, 1);
    // Slot 0 of today is 9:00, so 10:01 is 61 slots on, at index 91 + 61 = 152.
    EXPECT_EQ(view.LastFilledSlot() - view.Slots().data(), view.TodayStart() + 61) << "10:01 of today";
}

// The steps run in sequence, each starting where the one before ended. With three titles the first
// shown may be 0 to 2, so even the last title can stand alone; a refused step returns false and
// leaves the position as it was. The position is kept in the node, not in the view.
TEST_F(TodayPage, TheStripStepsThroughItsTitlesAndStopsAtEitherEnd) {
    node.m_TitleList = {"最新价", "涨跌", "成交量"};
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 600, 400}, WS_POPUP));
    view.BindPane(PaneBinding(node));
    struct Step {
        int step;
        bool moved;
        int first;
    };
    const Step steps[] = {{-1, false, 0}, {1, true, 1}, {1, true, 2}, {1, false, 2}, {-1, true, 1}, {-1, true, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.step) + " to " + std::to_string(s.first));
        EXPECT_EQ(view.StepStripTitles(s.step), s.moved);
        EXPECT_EQ(node.m_nFirstTitle, s.first);
    }
}

TEST_F(TodayPage, AnExchangeWithoutSessionsLeavesTheChartEmpty) {
    // Loading replaces the whole table, so the exchange set in SetUp is gone. This must happen
    // before BindPane, which is where the slots are built.
    ConverterSessionTable().LoadFromText("SET TIME:DCE 09:00-11:30\r\n");
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 600, 400}, WS_POPUP));
    view.BindPane(PaneBinding(node));
    EXPECT_FALSE(view.Loaded());
    EXPECT_TRUE(view.Slots().empty());
}

TEST_F(TodayPage, TheChartGrowsAMinuteAPixelUntilTheLabelsReachTheRightEdge) {
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 2000, 400}, WS_POPUP));
    view.BindPane(PaneBinding(node));
    const int slots = static_cast<int>(view.Slots().size());
    // The 333 slots take one pixel each and 20 pixels are added, which makes 353, well inside the
    // window's 2000.
    EXPECT_EQ(view.ChartRect().Width(), slots + 20) << "wide enough: one pixel a minute";
    EXPECT_EQ(view.First(), 0);
    EXPECT_EQ(view.Last(), slots);
    // At 300 wide the 353 pixels no longer fit, so the chart shows fewer minutes while keeping one
    // pixel for each.
    view.RecalcLayout(300, 400);
    EXPECT_LT(view.ChartRect().right, 300);
    EXPECT_EQ(view.Last() - view.First(), view.ChartRect().Width() - 20) << "a narrow chart shows the newest minutes";
}

}  // namespace

// The bar under a chart narrower than its day: its arrows step a minute as
// the arrow keys do, its track pages by a span less one bar and stops at
// the day's start.
TEST_F(TodayPage, TheScrollBarUnderANarrowChartStepsAndPagesItsMinutes) {
    ASSERT_TRUE(view.Create(nullptr, Rect{0, 0, 2000, 400}, WS_POPUP));
    // The window is shown first, so that the hidden bar below tells of the fit and not of a hidden
    // parent.
    view.Show(ShowCommand::Show);
    view.BindPane(PaneBinding(node));
    view.UpdateWindow();
    EXPECT_FALSE(view.ScrollBar().IsVisible()) << "the whole day fits";

    view.Move(Rect{0, 0, 150, 400});
    // The new size has to be laid out and its events handled before the bar's place and the minute
    // range are read.
    view.UpdateWindow();
    ProcessPendingEvents();
    CSrcollBar_Today& bar = view.ScrollBar();
    ASSERT_TRUE(bar.IsVisible());
    const Rect place = bar.WindowRect();
    EXPECT_EQ(place.Height(), CTodayView::kScrollBarHeight);
    EXPECT_EQ(place.Width(), 150);
    const int slots = static_cast<int>(view.Slots().size());
    const int span = view.Last() - view.First();
    ASSERT_EQ(view.Last(), slots) << "the newest minutes";
    EXPECT_EQ(bar.GetScrollPage(), span);
    EXPECT_EQ(bar.GetScrollPos(), view.First());

    // Presses and releases at one point, then runs the queued events, so the view's range is up to
    // date when the caller checks it.
    const auto click = [&bar](int x) {
        SendPointer(bar, WM_LBUTTONDOWN, Point{x, 5});
        SendPointer(bar, WM_LBUTTONUP, Point{x, 5});
        ProcessPendingEvents();
    };
    const int first = view.First();
    click(2);
    EXPECT_EQ(view.First(), first - 1) << "the left arrow steps a minute back";
    EXPECT_EQ(view.Last() - view.First(), span);
    // A full page must fit before the day's start, or the next click would be cut short at 0 and
    // its exact distance could not be checked.
    ASSERT_GT(first - 1, 2 * span) << "room for two pages";
    click(25);
    // A page is span - 1 minutes, taken from first - 1 after the arrow click: first - 1 - (span -
    // 1) = first - span.
    EXPECT_EQ(view.First(), first - span) << "the track left of the thumb pages back, one bar kept";
    EXPECT_EQ(view.Last() - view.First(), span);
    EXPECT_EQ(bar.GetScrollPos(), view.First()) << "the thumb follows";
    // More pages than the remaining minutes need, so the last one runs into the start and is held
    // at 0 with the span unchanged.
    for (int i = 0; i < 3; ++i) click(25);
    EXPECT_EQ(view.First(), 0) << "never before the day's start";
    EXPECT_EQ(view.Last(), span);
    click(147);
    EXPECT_EQ(view.First(), 1) << "the right arrow steps on";
}
