// The demo's live walk moves like the history it serves: its minutes have
// the history minutes' moves and volumes, and the history ticks run into
// the minute they end at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "testing/demo/DemoMarket.h"
#include "testing/demo/DemoPace.h"

namespace {

DemoInstrument Instrument(const char* code, int decimals, int64_t previousClose) {
    DemoInstrument instrument;
    instrument.code = code;
    instrument.decimals = decimals;
    instrument.price = instrument.open = instrument.high = instrument.low = instrument.previousClose = previousClose;
    return instrument;
}

struct MinuteBar {
    int64_t open, high, low, close, volume;
};

// The minute bar of 2024-06-10 14:50 closing at `close`.
stock MinuteBarAt1450(int32_t close) {
    stock bar{};
    bar.year = 2024;
    bar.month = 6;
    bar.day = 10;
    bar.hour = 14;
    bar.minute = 50;
    bar.close = close;
    return bar;
}

double Spread(int64_t high, int64_t low, int64_t previousClose) {
    return static_cast<double>(high - low) / static_cast<double>(previousClose);
}

}  // namespace

TEST(DemoPace, LiveMinutesMoveAndTradeLikeTheHistoryMinutes) {
    // A share in thousandths (the start chart), an index and a warrant of few units.
    const std::vector<DemoInstrument> instruments = {Instrument("00700", 3, 380000), Instrument("000001", 2, 330000),
                                                     Instrument("HSI", 2, 2000000), Instrument("27001", 3, 250)};
    CDemoMarket market(instruments, 11);
    const int minutes = 20;
    std::vector<std::vector<MinuteBar>> live(instruments.size());
    DemoClock clock;
    clock.date = "20240611";
    for (int minute = 0; minute < minutes; ++minute) {
        for (size_t i = 0; i < instruments.size(); ++i) {
            const DemoInstrument& now = market.Instruments()[i];
            live[i].push_back({now.price, now.price, now.price, now.price, now.totalVolume});
        }
        for (int step = 0; step < static_cast<int>(demo_pace::kStepsPerMinute); ++step) {
            market.Step(clock, false);
            for (size_t i = 0; i < instruments.size(); ++i) {
                MinuteBar& bar = live[i].back();
                bar.high = std::max(bar.high, market.Instruments()[i].price);
                bar.low = std::min(bar.low, market.Instruments()[i].price);
            }
        }
        for (size_t i = 0; i < instruments.size(); ++i) {
            MinuteBar& bar = live[i].back();
            bar.close = market.Instruments()[i].price;
            bar.volume = market.Instruments()[i].totalVolume - bar.volume;
        }
    }
    for (size_t i = 0; i < instruments.size(); ++i) {
        const DemoInstrument& instrument = instruments[i];
        SCOPED_TRACE(instrument.code);
        const std::vector<stock> history = CDemoMarket::HistoryMinuteBars(instrument, clock.date, 2, 11 + i);
        ASSERT_FALSE(history.empty());
        double widestHistory = 0;
        int64_t lowVolume = history.front().volume, highVolume = history.front().volume;
        for (const stock& bar : history) {
            widestHistory = std::max(widestHistory, Spread(bar.high, bar.low, instrument.previousClose));
            lowVolume = std::min<int64_t>(lowVolume, bar.volume);
            highVolume = std::max<int64_t>(highVolume, bar.volume);
        }
        for (const MinuteBar& bar : live[i]) {
            EXPECT_LE(Spread(bar.high, bar.low, instrument.previousClose), std::max(widestHistory, 0.0045))
                << "a live minute spans no more than the widest history minute";
            EXPECT_GE(bar.volume, lowVolume / 2);
            EXPECT_LE(bar.volume, highVolume * 2);
        }
        // Over twenty minutes the walk strays as the history's minutes do, not by percents.
        EXPECT_LT(std::abs(live[i].back().close - instrument.previousClose),
                  static_cast<int64_t>(instrument.previousClose * 0.02) + 2);
    }
}

TEST(DemoPace, HistoryTicksEndAtTheirMinuteBarAndStepFinely) {
    const stock last = MinuteBarAt1450(380000);
    const std::vector<HISTORY_TIK_RECORD> ticks = demo_pace::HistoryTicks(last, 3, 600, 3);
    ASSERT_EQ(ticks.size(), 600u);
    EXPECT_EQ(ticks.back().price, 380000);
    EXPECT_EQ(ticks.back().hour, 14);
    EXPECT_EQ(ticks.back().minute, 50);
    EXPECT_EQ(ticks.back().second, 0);
    EXPECT_EQ(ticks.front().hour, 14) << "600 ticks a second apart: ten minutes";
    EXPECT_EQ(ticks.front().minute, 40);
    int64_t widest = 0;
    for (size_t i = 1; i < ticks.size(); ++i) widest = std::max<int64_t>(widest, std::abs(ticks[i].price - ticks[i - 1].price));
    EXPECT_GT(widest, 0) << "the ticks move";
    EXPECT_LT(widest, 380) << "no tick moves a tenth of a percent";
}

// A tick's amount is its volume at its price in money, whatever the
// decimals its price units have.
TEST(DemoPace, HistoryTickAmountsAreTheVolumeAtThePriceWithItsDecimals) {
    struct Case {
        int decimals;
        int32_t close;  // 380 in units of the last decimal
    };
    const Case cases[] = {{0, 380}, {2, 38000}, {3, 380000}};
    for (const Case& c : cases) {
        const stock last = MinuteBarAt1450(c.close);
        double scale = 1;
        for (int i = 0; i < c.decimals; ++i) scale *= 10;
        for (const HISTORY_TIK_RECORD& tick : demo_pace::HistoryTicks(last, c.decimals, 600, 3)) {
            const double money = tick.volume * (tick.price / scale);
            ASSERT_GT(tick.volume, 0);
            ASSERT_NEAR(tick.amount, money, 0.5) << c.decimals << " decimals: " << tick.volume << " at " << tick.price;
        }
    }
}

// The first instrument's sessions run 09:30 to 12:00 and 13:00 to 16:00: a
// demo day that began later or ended sooner left its time-sharing and
// intraday charts flat where the sessions had no minutes.
TEST(DemoPace, TheDemoDayRunsOverTheSessions) {
    const std::time_t start = std::time(nullptr);
    const struct {
        int64_t elapsedMinutes;
        int minuteOfDay;
    } cases[] = {
        {0, 9 * 60 + 30},
        {1, 9 * 60 + 31},
        {149, 11 * 60 + 59},
        {150, 13 * 60},  // no trades over lunch
        {329, 15 * 60 + 59},
        {330, 9 * 60 + 30},  // the day wraps to its open
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDemoMarket::ClockAt(start, c.elapsedMinutes * 60).minuteOfDay, c.minuteOfDay) << c.elapsedMinutes;
        EXPECT_EQ(CDemoMarket::ClockAt(start, c.elapsedMinutes * 60 + 59).minuteOfDay, c.minuteOfDay);
    }

    // The served minute history's days fill the same sessions, each bar
    // stamped with the minute it ends at.
    const std::vector<stock> bars = CDemoMarket::HistoryMinuteBars(Instrument("00700", 3, 380000), "20240611", 2, 5);
    ASSERT_EQ(bars.size(), 2u * 330u);
    const auto minuteOf = [&](size_t i) { return bars[i].hour * 60 + bars[i].minute; };
    EXPECT_EQ(minuteOf(0), 9 * 60 + 31);
    EXPECT_EQ(minuteOf(149), 12 * 60);
    EXPECT_EQ(minuteOf(150), 13 * 60 + 1);
    EXPECT_EQ(minuteOf(329), 16 * 60);
    EXPECT_EQ(minuteOf(330), 9 * 60 + 31) << "the next day";
}

// A time-sharing chart opened mid-session asks for today's minutes up to
// now: the demo serves the minutes its walk traded, each complete one
// stamped with the minute it begins at (as the terminal stamps the live
// minute it joins), the forming one not yet. A day that starts over begins
// its minutes anew.
TEST(DemoPace, TodaysServedMinutesAreTheCompletedMinutesOfTheWalk) {
    CDemoMarket market({Instrument("00700", 3, 380000), Instrument("000001", 2, 330000)}, 7);
    DemoClock clock;
    clock.date = "20240611";
    std::vector<MinuteBar> walked;
    std::vector<int> stamps;
    // 11:58 and 11:59, then 13:00 over the lunch break.
    for (int minute = 0; minute < 3; ++minute) {
        clock.minuteOfDay = demo_pace::SessionMinuteAt(148 + minute);
        const int64_t volumeBefore = market.Instruments()[0].totalVolume;
        MinuteBar bar{};
        for (int step = 0; step < 10; ++step) {
            clock.second = step * 6;
            market.Step(clock, false);
            const int64_t price = market.Instruments()[0].price;
            if (step == 0) bar = {price, price, price, price, 0};
            bar.high = std::max(bar.high, price);
            bar.low = std::min(bar.low, price);
            bar.close = price;
        }
        bar.volume = market.Instruments()[0].totalVolume - volumeBefore;
        walked.push_back(bar);
        stamps.push_back(clock.minuteOfDay);
        EXPECT_EQ(market.TodayMinuteBars(0, clock).size(), static_cast<size_t>(minute))
            << "the forming minute is not served";
    }
    clock.minuteOfDay = demo_pace::SessionMinuteAt(151);
    const std::vector<stock> served = market.TodayMinuteBars(0, clock);
    ASSERT_EQ(served.size(), walked.size());
    for (size_t i = 0; i < served.size(); ++i) {
        SCOPED_TRACE(i);
        const stock& bar = served[i];
        EXPECT_EQ(bar.year * 10000 + bar.month * 100 + bar.day, 20240611);
        EXPECT_EQ(bar.hour * 60 + bar.minute, stamps[i]);
        EXPECT_EQ(bar.open, walked[i].open);
        EXPECT_EQ(bar.high, walked[i].high);
        EXPECT_EQ(bar.low, walked[i].low);
        EXPECT_EQ(bar.close, walked[i].close);
        EXPECT_EQ(bar.volume, walked[i].volume);
    }
    EXPECT_EQ(served[2].hour * 60 + served[2].minute, 13 * 60) << "the afternoon's first minute";
    EXPECT_FALSE(market.TodayMinuteBars(1, clock).empty()) << "every instrument's minutes are kept";

    clock.minuteOfDay = demo_pace::SessionMinuteAt(0);
    market.Step(clock, false);
    clock.minuteOfDay = demo_pace::SessionMinuteAt(1);
    const std::vector<stock> again = market.TodayMinuteBars(0, clock);
    ASSERT_EQ(again.size(), 1u) << "the day started over";
    EXPECT_EQ(again[0].hour * 60 + again[0].minute, 9 * 60 + 30);
}

// A tick list loaded mid-session (the community panel's, a tick chart's)
// asks the history server for the latest ticks: the demo serves the days
// before and then every trade its walk made today up to the last one, so
// that the list runs from the previous close through today's open into the
// live ticks with no part of today missing. A day that starts over begins
// its ticks anew.
TEST(DemoPace, TicksServedMidSessionRunFromThePreviousCloseThroughEveryTradeOfToday) {
    CDemoMarket market({Instrument("00700", 3, 380000), Instrument("000001", 2, 330000)}, 9);
    const std::vector<HISTORY_TIK_RECORD> before = demo_pace::HistoryTicks(
        CDemoMarket::HistoryMinuteBars(market.Instruments()[0], "20240611", 1, 9).back(), 3, 600, 9);
    ASSERT_FALSE(before.empty());
    DemoClock clock;
    clock.date = "20240611";
    // Fourteen minutes from the open, a step every three seconds.
    std::vector<int> stepSeconds;
    for (int minute = 0; minute < 14; ++minute)
        for (int second = 0; second < 60; second += 3) {
            clock.minuteOfDay = demo_pace::SessionMinuteAt(minute);
            clock.second = second;
            market.Step(clock, false);
            stepSeconds.push_back(clock.minuteOfDay * 60 + second);
        }
    const auto secondOf = [](const HISTORY_TIK_RECORD& tick) { return (tick.hour * 60 + tick.minute) * 60 + tick.second; };
    const auto dateOf = [](const HISTORY_TIK_RECORD& tick) { return tick.year * 10000 + tick.month * 100 + tick.day; };

    const std::vector<HISTORY_TIK_RECORD> served = market.TicksUpToNow(0, before, 1000);
    ASSERT_EQ(served.size(), before.size() + stepSeconds.size());
    const HISTORY_TIK_RECORD& last = served.back();
    EXPECT_EQ(dateOf(last), 20240611);
    EXPECT_EQ(secondOf(last), stepSeconds.back()) << "the newest is the last trade";
    EXPECT_EQ(last.price, market.Instruments()[0].price);
    EXPECT_GT(last.volume, 0);
    std::vector<int> today;
    for (size_t i = 0; i < served.size(); ++i) {
        if (i > 0) EXPECT_LE(dateOf(served[i - 1]) * 100000 + secondOf(served[i - 1]), dateOf(served[i]) * 100000 + secondOf(served[i])) << i;
        if (dateOf(served[i]) == 20240611) today.push_back(secondOf(served[i]));
        else EXPECT_EQ(dateOf(served[i]), 20240610) << "the day before";
    }
    EXPECT_EQ(today, stepSeconds) << "every trade of today, from the open on";
    EXPECT_EQ(secondOf(served[served.size() - today.size() - 1]), 16 * 3600) << "after the previous close";

    const std::vector<HISTORY_TIK_RECORD> latest = market.TicksUpToNow(0, before, 10);
    ASSERT_EQ(latest.size(), 10u) << "as many as asked for";
    EXPECT_EQ(secondOf(latest.back()), stepSeconds.back());
    EXPECT_FALSE(market.TicksUpToNow(1, {}, 1000).empty()) << "every instrument that traded";

    clock.minuteOfDay = demo_pace::SessionMinuteAt(0);
    clock.second = 0;
    market.Step(clock, false);
    const std::vector<HISTORY_TIK_RECORD> again = market.TicksUpToNow(0, before, 1000);
    ASSERT_EQ(again.size(), before.size() + 1) << "the day started over";
    EXPECT_EQ(secondOf(again.back()), (9 * 60 + 30) * 60);
}
