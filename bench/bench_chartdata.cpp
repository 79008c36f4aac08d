// The chart data model's hot paths: building every cycle of a chart, and
// merging one live tick into every open cycle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "indicators/IndicatorParameterRows.h"
#include "market/ChartLinks.h"
#include "market/CycleAggregation.h"
#include "market/DateRoutines.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// The chart records read their parameter files as in the program.
const bool kParameterFiles = (RegisterIndicatorParameterFiles(), true);

constexpr int kBars = 10000;
// Minutes per bar. The live world builds those below 60 from one-minute bars and the others from
// half hours, so each cycle must be a multiple of its base step.
const int kMinuteCycles[] = {3, 5, 10, 15, 60, 90, 120, 180, 240};
const int kCalendarCycles[] = {DATATYPE_WEEK, DATATYPE_MONTH, DATATYPE_QUARTER, DATATYPE_YEAR};

// The first live quote: Monday 2024-06-03 09:00. Every base series ends just before it.
const int64_t kFirstQuote = WallSeconds(2024, 6, 3, 9, 0);

// Bars one step apart ending one step before the first quote, with a gentle random walk.
BarSeries MakeBars(int count, int64_t stepSeconds) {
    BarSeries bars(static_cast<size_t>(count));
    // The product is 64-bit because stepSeconds is. 10,000 one-minute bars span 600,000 seconds,
    // so they start on 2024-05-27 at 10:20 and the last one is at 08:59 on the day of the first
    // quote.
    const int64_t start = kFirstQuote - count * stepSeconds;
    int32_t price = 10000;
    for (int i = 0; i < count; ++i) {
        stock& bar = bars[static_cast<size_t>(i)];
        SetBarTime(bar, start + i * stepSeconds);
        // Steps run from -5 to 5 and add up to zero over 11 bars, so the price returns to 10000
        // and stays between 9995 and 10010 for any count. The same input comes out on every run.
        price += (i * 7919 % 11) - 5;
        bar.open = price;
        // The offsets keep each bar consistent: low below open, open below close, close below
        // high.
        bar.high = price + 3;
        bar.low = price - 3;
        bar.close = price + 1;
        bar.volume = 10 + i % 50;
        bar.amount = 1000 + i;
    }
    return bars;
}

// Both base series are made before the timed loop, so only the building is measured. The minute
// cycles all start from the one-minute bars here, even those of an hour and more.
void BuildAllCyclesFrom10000Bars(benchmark::State& state) {
    const BarSeries minutes = MakeBars(kBars, 60);
    const BarSeries days = MakeBars(kBars, kSecondsPerDay);
    for (auto _ : state) {
        for (int cycle : kMinuteCycles)
            benchmark::DoNotOptimize(BuildMinuteBars(&minutes, cycle, AmountRule::Summed, cycle == 180));
        for (int cycle : kCalendarCycles) benchmark::DoNotOptimize(BuildCalendarBars(&days, cycle, AmountRule::Summed));
    }
    // Items are the input bars of the two base series, 20,000 per iteration, however many cycles
    // are built from them.
    state.SetItemsProcessed(state.iterations() * 2 * kBars);
}
BENCHMARK(BuildAllCyclesFrom10000Bars)->Unit(benchmark::kMicrosecond);

// A store of one instrument with open live caches, and one chart per open
// cycle, each over 10,000 one-minute bars.
class LiveChartWorld {
public:
    // Prepares everything a tick touches, so that MergeOneTick times the merging alone: the
    // instrument files and the store first, then the live caches, then the charts with their bars
    // already built.
    LiveChartWorld() {
        platform::CreateFolders("CODE");
        platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
        platform::WriteWholeFile("CODE\\SHFE.DAT", "SHFE,SHFE,AU,黄金,黄金,2,,0:00-23:59,,,1,,,,,,\r\n");
        SetAllowedMarketsSource([] { return std::string("1;"); });
        store_.InitNewTik();
        store_.SetCodeActive("AU", 1);
        for (int kind : {SERIES_TICK, SERIES_MINUTE, SERIES_MIN30, SERIES_TIME}) {
            store_.LoadHistoryFile("AU", "SHFE", kind, nullptr, nullptr, nullptr);
            store_.OpenSeriesCache("AU", kind);
        }
        int index = -1;
        snapshot_ = tagQUOTE_SNAPSHOT{};
        store_.AccessSnapshot("AU", &snapshot_, 1, &index);

        const BarSeries minutes = MakeBars(kBars, 60);
        const BarSeries halfHours = MakeBars(kBars, 1800);
        for (int minutesPerBar : kMinuteCycles) {
            auto& chart = NewChart();
            chart.m_aMinBars = minutes;
            chart.m_aMin30Bars = halfHours;
            // 15 minutes builds from the one-minute bars; 90 builds from the half hours, three to
            // a bar.
            const BarSeries& base = minutesPerBar < 60 ? chart.m_aMinBars : chart.m_aMin30Bars;
            cycles_.push_back({&chart, minutesPerBar, BuildMinuteBars(&base, minutesPerBar, AmountRule::Latest, false)});
        }
        // One more chart carries the base series themselves; MergeOneTick updates these directly
        // instead of through a Cycle.
        base_ = &NewChart();
        base_->m_aMinBars = minutes;
        base_->m_aMin30Bars = halfHours;
        base_->m_aTimeBars = minutes;
        base_->m_aDayBars = MakeBars(kBars, kSecondsPerDay);
        // MergeOneTick adds a second before it uses the time, so the first merged quote is at
        // 09:00:01.
        quoteTime_ = kFirstQuote;
        const WallFields first = ToWallFields(kFirstQuote);
        platform::LocalTime server;
        server.year = first.year;
        server.month = first.month;
        server.day = first.day;
        server.hour = first.hour;
        SetServerTime(server);
    }
    // Both settings were made through free functions, not on a member, so they are put back here
    // rather than left to whatever runs next.
    ~LiveChartWorld() {
        SetAllowedMarketsSource(nullptr);
        SetServerTime(platform::NowLocal());
    }

    // One quote one second after the last: the feed's cache updates, then
    // every open cycle's merge.
    void MergeOneTick() {
        SetTime(++quoteTime_);
        // The change goes through -1, 0 and 1 as the seconds pass, so the price moves on two ticks
        // of three yet never drifts, however long the run.
        snapshot_.latestPrice += (quoteTime_ % 3) - 1;
        snapshot_.volume = 1 + quoteTime_ % 7;
        snapshot_.totalVolume += snapshot_.volume;
        int index = -1;
        // The store takes the quote before any chart is updated, because the chart calls below are
        // given no quote of their own.
        store_.AccessSnapshot("AU", &snapshot_, 0, &index);
        store_.AddRealTimeTik("AU", snapshot_);
        store_.UpdateRealTimeMinute("AU", snapshot_);
        store_.UpdateRealTimeMin30("AU", snapshot_);
        store_.UpdateRealTimeTime("AU", snapshot_);

        for (Cycle& cycle : cycles_) cycle.chart->UpdateCycleFromStore(cycle.bars.get(), cycle.minutes);
        base_->UpdateMinuteFromStore();
        base_->UpdateMin30FromStore();
        base_->UpdateTimeFromStore();
        base_->UpdateTikFromStore();
        base_->RefreshLastDayBar();
        // Bounds the tick list in long runs: past 100,000 entries it is cut to its first 1,000 and
        // grows again.
        if (base_->m_aTik.size() > 100000) base_->m_aTik.resize(1000);
    }

private:
    // The chart is borrowed from charts_; the built bars belong to the cycle and are what each
    // tick is merged into.
    struct Cycle {
        CDrawViewInfo* chart;
        int minutes;
        std::unique_ptr<BarSeries> bars;
    };

    CDrawViewInfo& NewChart() {
        // Each chart has its own allocation, so the pointers in cycles_ and base_ stay valid while
        // charts_ grows.
        auto& chart = charts_.emplace_back(std::make_unique<CDrawViewInfo>());
        chart->m_strCode = "AU";
        chart->m_strMarket = "SHFE";
        return *chart;
    }

    // Changes only the time fields; prices and volumes carry over from the previous tick.
    void SetTime(int64_t wallSeconds) {
        const WallFields time = ToWallFields(wallSeconds);
        snapshot_.year = static_cast<int16_t>(time.year);
        snapshot_.month = static_cast<uint8_t>(time.month);
        snapshot_.day = static_cast<uint8_t>(time.day);
        snapshot_.hour = static_cast<uint8_t>(time.hour);
        snapshot_.minute = static_cast<uint8_t>(time.minute);
        snapshot_.second = static_cast<uint8_t>(time.second);
    }

    // Declaration order matters: the folder is made before the store and removed after it, and
    // useStore_ needs store_ already built.
    platform::ScopedInstallFolder folder_;
    CManageHistoryData store_;
    ScopedStoreForTests useStore_{store_};
    tagQUOTE_SNAPSHOT snapshot_{};
    int64_t quoteTime_ = 0;
    std::vector<std::unique_ptr<CDrawViewInfo>> charts_;
    std::vector<Cycle> cycles_;
    CDrawViewInfo* base_ = nullptr;
};

// The world lives through all iterations, so each merge continues from the last; 3,600 of them
// move the quotes on by one hour.
void LiveMergeOfOneTickIntoEveryOpenCycle(benchmark::State& state) {
    LiveChartWorld world;
    for (auto _ : state) world.MergeOneTick();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LiveMergeOfOneTickIntoEveryOpenCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
