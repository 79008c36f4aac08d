// A live trade's repaint against a full composition of the same state: what
// the window shows after a trade must be what a full repaint shows, whether
// the trade redrew only the picture's tail or all of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "ChartViewFixture.h"
#include "chart/ChartMessages.h"

namespace {

// 120 day bars of 2023 waving around 1500 with a period of 60 bars: the
// highest and lowest bars stand well before the end.
std::vector<stock> WavingDays() {
    std::vector<stock> bars;
    for (int i = 0; i < 120; ++i) {
        const int32_t close = 1500 + static_cast<int32_t>(std::lround(80 * std::sin(2 * std::numbers::pi * i / 60)));
        bars.push_back(MakeBar({2023, 1 + i / 28, 1 + i % 28, 0, 0, close - 5, close + 10, close - 10, close,
                                100 + i, 1000}));
    }
    return bars;
}

// Today's prices as the store's snapshot gives them, at 10:00 on a day.
struct Day {
    int day;
    int32_t open, high, low, close;
    int64_t totalVolume;
};

struct Case {
    const char* name;
    bool crosshair;
    Day trade;
    bool tail;  // only the tail redrawn
    bool recentHigh = false;  // the highest bar three bars before today, its marker beside the tail
};

// Each case trades after the chart showed today's bar 1500, 1510, 1490, 1505.
const Case kCases[] = {
    {"a trade that moves the close", false, {3, 1500, 1510, 1490, 1502, 160}, true},
    {"a trade that moves the high", false, {3, 1500, 1530, 1490, 1525, 170}, true},
    {"a trade that opens the next day's bar", false, {4, 1505, 1505, 1505, 1505, 10}, false},
    {"a trade that widens the price axis", false, {3, 1500, 1700, 1490, 1690, 170}, false},
    {"a trade that makes today the lowest bar", false, {3, 1500, 1510, 1300, 1310, 170}, false},
    {"a trade with the crosshair shown", true, {3, 1500, 1510, 1490, 1498, 165}, true},
    {"a trade beside a recent highest bar", false, {3, 1500, 1520, 1490, 1515, 160}, true, true},
};

class TradeRepaint : public ChartViewFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        OpenCaches();
        std::vector<stock> days = WavingDays();
        if (GetParam().recentHigh) days[117].high = 1650;
        WriteBars(SERIES_DAY, days);
        chart->m_nCycle = DATATYPE_DAY;
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        Trade({3, 1500, 1510, 1490, 1505, 150});
        Paint();
    }
    void Trade(const Day& day) {
        tagQUOTE_SNAPSHOT snapshot = SnapshotOf("AU");
        snapshot.year = 2024;
        snapshot.month = 1;
        snapshot.day = static_cast<uint8_t>(day.day);
        snapshot.hour = 10;
        snapshot.minute = 0;
        snapshot.second = 5;
        snapshot.open = day.open;
        snapshot.high = day.high;
        snapshot.low = day.low;
        snapshot.latestPrice = day.close;
        snapshot.volume = 1;
        snapshot.totalVolume = day.totalVolume;
        int index = -1;
        ASSERT_EQ(store.AccessSnapshot("AU", &snapshot, 0, &index), 1);
        ASSERT_EQ(view->OnQuoteUpdate("AU", kUpdateNewPrice), 1);
    }
    struct Picture {
        int width = 0;
        std::vector<ColorRef> pixels;
    };
    static Picture PictureOf(const Bitmap& image) {
        Picture picture{image.Width(), {}};
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) picture.pixels.push_back(image.GetPixel(x, y));
        return picture;
    }
    // The window painted: what it shows.
    Picture Paint() {
        view->Invalidate(false);
        view->UpdateWindow();
        return PictureOf(view->BackBuffer());
    }
    // The count of pixels that differ, and where the first is with both colours.
    static std::pair<int, std::string> Differences(const Picture& a, const Picture& b) {
        int count = 0;
        std::string first;
        if (a.pixels.size() != b.pixels.size()) return {-1, "another size"};
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && count++ == 0)
                first = std::to_string(static_cast<int>(i) % a.width) + ", " + std::to_string(static_cast<int>(i) / a.width) +
                        ": " + std::to_string(a.pixels[i]) + " against " + std::to_string(b.pixels[i]);
        return {count, first};
    }
    // The case's trade painted, redrawing the tail or all as the case says,
    // composes and shows what a full repaint of the same state does.
    void ExpectTheTradeShownAsAFullRepaintShowsIt(const Case& c) {
        Trade(c.trade);
        const Picture shown = Paint();
        const Picture composed = PictureOf(view->CompositionBuffer());
        EXPECT_EQ(view->LastCompositionWasTail(), c.tail);
        EXPECT_EQ(chart->m_pCurBars->back().close, c.trade.close);

        view->DrawBuffer();
        EXPECT_FALSE(view->LastCompositionWasTail());
        const auto [composedDiffering, composedAt] = Differences(composed, PictureOf(view->CompositionBuffer()));
        EXPECT_EQ(composedDiffering, 0) << "the composition differs first at " << composedAt;
        const auto [shownDiffering, shownAt] = Differences(shown, Paint());
        EXPECT_EQ(shownDiffering, 0) << "the window differs first at " << shownAt;
    }
};

}  // namespace

TEST_P(TradeRepaint, APaintAfterATradeShowsWhatAFullRepaintOfTheSameStateShows) {
    const Case& c = GetParam();
    ASSERT_FALSE(view->Scene().tail.IsEmpty()) << "the chart keeps a tail to redraw";
    if (c.crosshair) {
        view->ToggleCrosshair();
        ASSERT_TRUE(view->CursorLeft());
        ASSERT_EQ(view->m_nCursorBar, static_cast<int>(chart->m_pCurBars->size()) - 1) << "the cursor on today's bar";
        Paint();
    }
    ExpectTheTradeShownAsAFullRepaintShowsIt(c);
}

// Trades painted one after the other, each redrawing the tail or all of the
// chart: after each paint the window shows the composition where the chart
// lies (nothing is drawn over it without the crosshair), and after the last
// what a full repaint shows.
TEST_P(TradeRepaint, ARunOfPaintedTradesLeavesTheWindowAsAFullRepaintWould) {
    const Case& c = GetParam();
    if (c.crosshair) {
        view->ToggleCrosshair();
        Paint();
    }
    const Day run[] = {
        c.trade,
        {c.trade.day, c.trade.open, c.trade.high, c.trade.low, c.trade.close - 2, c.trade.totalVolume + 5},
        {c.trade.day, c.trade.open, c.trade.high, c.trade.low, c.trade.close + 1, c.trade.totalVolume + 9},
        {c.trade.day, c.trade.open, c.trade.high + 150, c.trade.low, c.trade.close, c.trade.totalVolume + 12},
        {c.trade.day, c.trade.open, c.trade.high + 150, c.trade.low, c.trade.close + 3, c.trade.totalVolume + 14},
    };
    Picture shown;
    for (const Day& day : run) {
        SCOPED_TRACE(testing::Message() << "close " << day.close << ", high " << day.high);
        Trade(day);
        shown = Paint();
        if (c.crosshair) continue;
        const Bitmap& composed = view->CompositionBuffer();
        const Rect chartRect = view->ChartRect();
        int differing = 0;
        const int shownBottom = view->BackBuffer().Height() - view->MarginBottom();
        for (int y = 0; y < composed.Height() && chartRect.top + y < shownBottom; ++y)
            for (int x = 0; x < composed.Width(); ++x)
                differing += view->BackBuffer().GetPixel(chartRect.left + x, chartRect.top + y) != composed.GetPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    view->DrawBuffer();
    const auto [differing, at] = Differences(shown, Paint());
    EXPECT_EQ(differing, 0) << "the window differs first at " << at;
}

// A burst of trades merged one after the other before a single paint, as a
// busy feed delivers them between two frames: the paint shows what a full
// repaint of the last trade's state shows, redrawing the tail where one
// trade alone would.
TEST_P(TradeRepaint, ABurstOfTradesBeforeOnePaintShowsWhatAFullRepaintShows) {
    const Case& c = GetParam();
    if (c.crosshair) {
        view->ToggleCrosshair();
        Paint();
    }
    // Twenty-nine trades within today's first bar, then the case's.
    constexpr int kTrades = 30;
    for (int k = 1; k < kTrades; ++k) Trade({3, 1500, 1510, 1490, 1505 + k % 5 - 2, 150 + k / 3});
    ExpectTheTradeShownAsAFullRepaintShowsIt(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, TradeRepaint, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });
