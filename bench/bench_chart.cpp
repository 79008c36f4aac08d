// The chart's hot paths: one full recomposition (panes, scales, time axis and
// titles) and paint of a 1600 x 900 chart of 2,000 day bars in three panes
// (price, volume, MACD) beside the same primitives drawn with bare QPainter,
// and the indicators of the catalogue computed over 10,000 bars.
#include <benchmark/benchmark.h>

#include "BenchGoals.h"
// NOTE: before the plain scene: Qt's keyword macros must not meet the chart's headers.
#include "chart/DrawGraphView.h"
#include "PlainChartScene.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "chart/ChartNode.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "feed/FeedResults.h"
#include "indicators/AverageFormulas.h"
#include "indicators/IndicatorParameterRows.h"
#include "indicators/MovingAverage.h"
#include "indicators/TargetData.h"
#include "indicators/VolumeFormulas.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

namespace {

// The chart records read their parameter files as in the program.
const bool kParameterFiles = (RegisterIndicatorParameterFiles(), true);

// Day bars of a gentle random walk.
BarSeries MakeBars(int count) {
    BarSeries bars(static_cast<size_t>(count));
    int32_t price = 100000;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int step = static_cast<int>((seed >> 16) % 201) - 100;
        stock& bar = bars[static_cast<size_t>(i)];
        bar.year = static_cast<int16_t>(2000 + i / 300);
        bar.month = static_cast<uint8_t>(1 + (i / 25) % 12);
        bar.day = static_cast<uint8_t>(1 + i % 25);
        bar.open = price;
        price += step;
        bar.close = price;
        bar.high = std::max(bar.open, bar.close) + static_cast<int32_t>((seed >> 8) % 60);
        bar.low = std::min(bar.open, bar.close) - static_cast<int32_t>((seed >> 4) % 60);
        bar.volume = 1000 + static_cast<int64_t>((seed >> 12) % 5000);
        bar.amount = bar.volume * 10;
    }
    return bars;
}

// A store of one instrument and a chart of it in a 1600 x 900 window.
class ChartWorld {
public:
    ChartWorld() {
        platform::ui::EnsureTestApplication();
        platform::CreateFolders("CODE");
        platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
        platform::WriteWholeFile("CODE\\SHFE.DAT", "SHFE,SHFE,AU,黄金,黄金,2,,0:00-23:59,,,1,,,,,,\r\n");
        SetAllowedMarketsSource([] { return std::string("1;"); });
        store_.InitNewTik();
        g_nSkinType = 1;
        chart_.m_strCode = "AU";
        chart_.m_strMarket = "SHFE";
        chart_.m_nView7 = 2000;  // all 2,000 bars on screen
        const int ids[3] = {0, 1, 6};
        const int tops[4] = {0, 300, 400, 500};
        for (int i = 0; i < 3; ++i) {
            PANE pane{};
            pane.m_nFlag = 1;
            pane.m_nIndexId = ids[i];
            pane.m_rcAlloc = PANE_RECT{0, tops[i], 0, tops[i + 1]};
            chart_.m_aPane.push_back(pane);
        }
        chart_.m_nCurPane = 0;
        node_.m_pViewInfo = &chart_;
        node_.m_lfFont.height = -12;
        view_.Create(nullptr, platform::ui::Rect{0, 0, 1600, 900}, platform::ui::WS_POPUP);
        view_.BindPane(PaneBinding(node_));
        chart_.m_aDayBars = MakeBars(2000);
        chart_.m_pCurBars = &chart_.m_aDayBars;
        // The newest bars on screen, as the plain scene shows them and as a
        // live chart shows the bar its trades change (the End key).
        view_.DrawBuffer();
        view_.ScrollToLast();
    }
    // A new quote: the indicators are recomputed, the chart recomposed and painted.
    void Repaint() {
        LoadTargetData(chart_, true);
        view_.DrawBuffer();
        view_.Invalidate(false);
        view_.UpdateWindow();
    }
    // One live trade of the chart's instrument, through its store and the
    // chart's quote update, until the next paint.
    void TradeAndPaint(int step) {
        Trade(step);
        view_.UpdateWindow();
    }
    // One live trade merged into the chart as the running terminal merges it,
    // without the paint that follows.
    void Trade(int step) {
        store_.SetCodeActive("AU", 1);  // as the feed's subscription makes it
        tagQUOTE_SNAPSHOT snapshot{};
        int index = -1;
        store_.AccessSnapshot("AU", &snapshot, 1, &index);
        // Now, within the all-day session of the instrument.
        const platform::LocalTime now = platform::NowLocal();
        snapshot.year = static_cast<int16_t>(now.year);
        snapshot.month = static_cast<uint8_t>(now.month);
        snapshot.day = static_cast<uint8_t>(now.day);
        snapshot.hour = static_cast<uint8_t>(now.hour);
        snapshot.minute = static_cast<uint8_t>(now.minute);
        snapshot.decimals = 2;
        snapshot.latestPrice = 100000 + step % 50;
        snapshot.previousClose = snapshot.open = 100000;
        snapshot.high = 100100;
        snapshot.low = 99900;
        snapshot.volume = 1;
        // NOTE: within the volumes on screen, so that the volume pane keeps its
        // scale however many trades a run makes: a day's volume past every
        // bar's rescales the pane, and any trade then recomposes it all.
        snapshot.totalVolume = 1000 + step % 3000;
        snapshot.validMark = kSnapshotValidMark;
        store_.AccessSnapshot("AU", &snapshot, 0, &index);
        view_.OnQuoteUpdate("AU", kUpdateNewPrice);
    }
    void Paint() { view_.UpdateWindow(); }
    int32_t LastClose() const { return chart_.m_aDayBars.back().close; }
    CDrawGraphView& View() { return view_; }

private:
    platform::ScopedInstallFolder folder_;
    CManageHistoryData store_;
    ScopedStoreForTests useStore_{store_};
    CDrawViewInfo chart_;
    CChartNode node_;
    CDrawGraphView view_;
};

// The painting may hand spans to Qt's threads: the repaints count the CPU
// time of the whole process.
void FullRepaintOf2000BarsInThreePanes(benchmark::State& state) {
    ChartWorld world;
    world.Repaint();
    for (auto _ : state) world.Repaint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FullRepaintOf2000BarsInThreePanes)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A trade of the shown instrument until the next paint, after a first trade
// opened today's bar; its close must follow the trades.
void OneTradeUntilNextPaint(benchmark::State& state) {
    ChartWorld world;
    world.Repaint();
    int step = 0;
    world.TradeAndPaint(step);
    for (auto _ : state) world.TradeAndPaint(++step);
    if (world.LastClose() != 100000 + step % 50) state.SkipWithError("the trades did not reach the chart's last bar");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OneTradeUntilNextPaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A burst of trades of the shown instrument between two paints, each merged
// as it comes, then the one paint that follows.
constexpr int kBurstTrades = 30;
void BurstOf30TradesUntilNextPaint(benchmark::State& state) {
    ChartWorld world;
    world.Repaint();
    int step = 0;
    world.TradeAndPaint(step);
    int fulls = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurstTrades; ++i) world.Trade(++step);
        world.Paint();
        if (!world.View().LastCompositionWasTail()) ++fulls;
    }
    // A world that drifted (a pane rescaled by the trades) would time full compositions.
    if (fulls > 0) state.SkipWithError("a burst's paint recomposed the whole chart");
    if (world.LastClose() != 100000 + step % 50) state.SkipWithError("the trades did not reach the chart's last bar");
    state.SetItemsProcessed(state.iterations() * kBurstTrades);
}
BENCHMARK(BurstOf30TradesUntilNextPaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void ComposeOnlyOf2000BarsInThreePanes(benchmark::State& state) {
    ChartWorld world;
    world.Repaint();
    for (auto _ : state) world.View().DrawBuffer();
}
BENCHMARK(ComposeOnlyOf2000BarsInThreePanes)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void PlainRepaintOf2000BarsInThreePanes(benchmark::State& state) {
    platform::ui::EnsureTestApplication();
    std::vector<plainchart::Bar> bars;
    for (const stock& bar : MakeBars(2000)) bars.push_back({bar.open, bar.high, bar.low, bar.close, bar.volume});
    plainchart::Scene scene(std::move(bars));
    scene.Repaint();
    for (auto _ : state) {
        scene.Repaint();
        benchmark::DoNotOptimize(scene.Image().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlainRepaintOf2000BarsInThreePanes)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Every formula of the catalogue that is written, once each over 10,000 bars.
void CatalogueIndicatorsOver10000Bars(benchmark::State& state) {
    platform::ScopedInstallFolder folder;
    const BarSeries bars = MakeBars(10000);
    CDrawViewInfo chart;
    chart.m_pCurBars = const_cast<BarSeries*>(&bars);
    for (auto _ : state) {
        for (INDEX_LINE& line : chart.m_IndexMA) CalculateMAL(&bars, &line, false, AVERAGE_PRICE);
        CalculateVOLUME(&bars, &chart.m_IndexVOL);
        CalculateMACD(&bars, &chart.m_IndexMACD);
        CalculateMA_BIAS(&bars, &chart.m_IndexMABIAS, true);
        CalculateMA_BIAS(&bars, &chart.m_IndexMAVBIAS, false);
        CalculateEXPMA(&bars, &chart.m_IndexEXPMA);
        CalculateBBI(&bars, &chart.m_IndexBBI);
        CalculateBLJ(&bars, &chart.m_IndexBOLL);
        CalculateBB(&bars, &chart.m_IndexBB);
        CalculateBLJTD(&bars, &chart.m_IndexBLJTD);
        CalculateMIKE(&bars, &chart.m_IndexMIKE);
        CalculateCDP(&bars, &chart.m_IndexCDP);
        benchmark::DoNotOptimize(chart.m_IndexCDP.m_Line[4].m_arValue.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CatalogueIndicatorsOver10000Bars)->Unit(benchmark::kMillisecond);

}  // namespace

void PrintGoals(const benchgoals::Results& results) {
    benchgoals::TimeRatioAtMost(results, "chart repaint, 1600 x 900, 2,000 bars, three panes",
                                "FullRepaintOf2000BarsInThreePanes", "PlainRepaintOf2000BarsInThreePanes", 1.2);
    benchgoals::TimeRatioAtMost(results, "one live trade until the next paint", "OneTradeUntilNextPaint",
                                "FullRepaintOf2000BarsInThreePanes", 0.25);
    benchgoals::TimeRatioAtMost(results, "a burst of 30 trades on the shown code between two paints",
                                "BurstOf30TradesUntilNextPaint", "FullRepaintOf2000BarsInThreePanes", 0.3);
}
BENCH_GOALS_MAIN(PrintGoals)
