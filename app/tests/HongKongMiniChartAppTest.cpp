// The Hong Kong screen's mini chart in the running terminal: its time chart
// shows the fund's minutes of the feed's day from the exchange's 09:30 open,
// as MIN/HKEX/02800.MIN holds them, its "恒生指数:" caption the index's
// value once the index's quote arrives, and its tick chart every trade of
// the day, not only those since the last quote.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HongKongScreenFixture.h"
#include "HistoryTerminalFixture.h"
#include "feed/ConverterServices.h"
#include "hkscreen/HKMiniChart.h"
#include "hkscreen/KelmView.h"
#include "hkscreen/SubKelmView6.h"
#include "market/ChartLinks.h"
#include "market/DrawViewInfo.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"
#include "platform/ui/TestSupport.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

namespace {

stock MinuteBar(int day, int minuteOfDay, int32_t close) {
    stock bar{};
    bar.year = 2026;
    bar.month = 12;
    bar.day = static_cast<uint8_t>(day);
    bar.hour = static_cast<uint8_t>(minuteOfDay / 60);
    bar.minute = static_cast<uint8_t>(minuteOfDay % 60);
    bar.open = close - 5;
    bar.high = close + 10;
    bar.low = close - 10;
    bar.close = close;
    bar.volume = 1000;
    bar.amount = 1000 * close;
    return bar;
}

// Two earlier days of minutes, 09:30 to 15:59, then the 15th's 09:30 to
// 09:44: more than the pane shows, so that it shows today's only.
std::vector<stock> FundMinutes() {
    std::vector<stock> bars;
    for (int day : {11, 14})
        for (int m = 9 * 60 + 30; m < 16 * 60; ++m) bars.push_back(MinuteBar(day, m, 24800 + m % 40));
    for (int m = 9 * 60 + 30; m < 9 * 60 + 45; ++m) bars.push_back(MinuteBar(15, m, 25000 + (m % 7) * 5));
    return bars;
}

class HongKongMiniChartApp : public HongKongScreenApp {
protected:
    void SetUp() override {
        HongKongScreenApp::SetUp();
        peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "0945", 0x25)));
        ASSERT_TRUE(ProcessEventsUntil([] {
            const platform::LocalTime now = ServerTimeNow();
            return now.day == 15 && now.hour == 9 && now.minute == 45;
        }));
    }
};

}  // namespace

TEST_F(HongKongMiniChartApp, TheTimeChartShowsTheFundsMinutesOfTheFeedsDayFromTheOpen) {
    tagQUOTE_SNAPSHOT snapshot{};
    ASSERT_TRUE(TheStore().CopySnapshot(GetCodeInfoAt(TheStore().FindCode("02800")), &snapshot));
    int32_t markers[3] = {};
    const std::vector<stock> minutes = FundMinutes();
    ASSERT_EQ(TheStore().WriteSeriesFile(minutes, snapshot, SERIES_MINUTE, 0, markers), 1);

    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    CSubKelmView6& pane = screen->Chart();
    ASSERT_EQ(pane.Mode(), CSubKelmView6::kTimeChart);
    const CHKMiniChart& chart = pane.Chart();
    const CDrawViewInfo* info = chart.Info();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->m_pCurBars, nullptr);
    ASSERT_GE(info->m_pCurBars->size(), minutes.size()) << "the file's minutes are the chart's";
    EXPECT_GE(chart.MinuteVisibleCount(), 14) << "today's minutes show";
    ASSERT_GE(info->m_nView4, 0);
    ASSERT_LT(info->m_nView4, static_cast<int>(info->m_pCurBars->size()));
    const stock& first = (*info->m_pCurBars)[static_cast<size_t>(info->m_nView4)];
    EXPECT_EQ(first.day, 15) << "the feed's day";
    EXPECT_EQ(first.hour * 100 + first.minute, 930) << "from the exchange's open";
    double low = 0, high = 0;
    chart.CalcPaneRange(info->m_nView4, chart.MinuteVisibleCount(), CHKMiniChart::kPricePane, low, high);
    EXPECT_GT(low, 24000) << "the price scale spans today's prices, not 0";
    EXPECT_LT(high, 26000);
}

TEST_F(HongKongMiniChartApp, TheIndexCaptionShowsTheIndexsValueOnceItsQuoteArrives) {
    CKelmView* screen = OpenShippedPage();
    ASSERT_NE(screen, nullptr);
    CSubKelmView6& pane = screen->Chart();
    ASSERT_EQ(pane.Mode(), CSubKelmView6::kTimeChart);
    const std::string index = pane.Chart().IndexCode();
    ASSERT_FALSE(index.empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return TheStore().GetCodeActive(index.c_str()) == 1; }))
        << "the screen subscribes the chart's index";
    peers->Agent().SendToClient(StuffFrame(TradePacket(index, {{1, "2012345"}, {3, "5"}, {5, "900"}}, "094500", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return pane.Chart().IndexValue() > 0; }, 10000))
        << "the caption takes the index's quote";
}

namespace {

// The terminal of a guest login whose history server holds the fund's ticks
// of the day before, with the feed's clock at 10:40 on the 15th.
class HongKongTickChartApp : public HistoryTerminalTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        history.SetTicks("02800", CHistoryServerPeer::GenerateTicks("20261214155900", 40, 25000, 3));
        StartAt("20261215", 10, 40);
    }
};

// Today's records in the chart data: those after the boundary.
int TodaysTicks(const CHKMiniChart& chart) {
    return chart.TodayCount() - chart.TodayBoundary() - 1;
}

}  // namespace

TEST_F(HongKongTickChartApp, TheTickChartKeepsEveryTradeOfTheDayAcrossTheScreensQuotes) {
    auto* screen = dynamic_cast<CKelmView*>(OpenShippedPageView(*app.MainFrame(), "HK"));
    ASSERT_NE(screen, nullptr);
    CSubKelmView6& pane = screen->Chart();
    ASSERT_NE(pane.Button(1), nullptr);
    ClickAsPerson(*pane.Button(1), Point{5, 5});
    ProcessPendingEvents();
    ASSERT_EQ(pane.Mode(), CSubKelmView6::kTickChart) << "Tick图";
    ASSERT_TRUE(ProcessEventsUntil([] { return TheStore().GetCodeActive("02800") == 1; })) << "subscribed";
    ASSERT_TRUE(ProcessEventsUntil(JobsDone, 10000)) << "the ticks' download";
    ASSERT_TRUE(ProcessEventsUntil([&] { return pane.Chart().TodayCount() >= 40; })) << "the day before's ticks";
    // Eight trades, each a quote of its own for the screen's panes.
    constexpr int kTrades = 8;
    for (int i = 0; i < kTrades; ++i) {
        const std::string time = "1040" + std::string(i < 10 ? "0" : "") + std::to_string(i + 1);
        peers->Agent().SendToClient(StuffFrame(
            TradePacket("02800", {{1, std::to_string(25100 + 5 * i)}, {3, "5"}, {5, std::to_string(1000 + i)}}, time,
                        static_cast<uint8_t>(0x50 + i))));
        ASSERT_TRUE(ProcessEventsUntil([&] { return pane.QuoteValues().lastPrice > 25.099f + 0.005f * i; }, 10000))
            << "trade " << i;
        ProcessEventsUntil([] { return false; }, 100);
    }
    ProcessEventsUntil([&] { return TodaysTicks(pane.Chart()) >= kTrades; }, 3000);
    EXPECT_GE(TodaysTicks(pane.Chart()), kTrades) << "every trade of the day";
}
