// The time axis: which bars are labelled, where labels and grid lines
// stand, the trading-day arithmetic, and the axis as the composition shows it.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartKind.h"
#include "chart/TimeAxis.h"

namespace {

// Checks the time axis from its arithmetic up to its pixels. The first tests call the free
// functions for labels, positions, areas and trading hours with small hand-made series. The view
// tests then write 60 day bars, open a chart on them and count pixels of one colour in a column or
// rectangle, whose place they work out with the same functions. A fault in those functions is
// therefore caught by the first group, while the second shows that the view draws where they say.
std::vector<std::pair<int, int>> BarsAndUnits(const std::vector<AxisLabel>& labels) {
    std::vector<std::pair<int, int>> out;
    for (const AxisLabel& label : labels) out.emplace_back(label.bar, label.unit);
    return out;
}

}  // namespace

TEST(TimeAxisLabels, EachCycleLabelsTheChangeOfItsCalendarUnit) {
    // Day bars over the turn of a month, starting mid-month.
    const BarSeries days = {BarAt(2023, 1, 30, 0, 0), BarAt(2023, 1, 31, 0, 0), BarAt(2023, 2, 1, 0, 0),
                            BarAt(2023, 2, 2, 0, 0)};
    // 30-minute bars over a day change, 5-minute bars over an hour change.
    const BarSeries halfHours = {BarAt(2023, 1, 3, 14, 30), BarAt(2023, 1, 3, 15, 0), BarAt(2023, 1, 4, 9, 0)};
    // The last bar is on the next day but still in hour 10, so it gets no label: only the hour's
    // number counts.
    const BarSeries fives = {BarAt(2023, 1, 3, 9, 50), BarAt(2023, 1, 3, 9, 55), BarAt(2023, 1, 3, 10, 0),
                             BarAt(2023, 1, 4, 10, 5)};
    const BarSeries weeks = {BarAt(2022, 12, 25, 0, 0), BarAt(2023, 1, 1, 0, 0), BarAt(2023, 1, 8, 0, 0)};
    // Each expected pair is a bar's index in the whole series and the calendar number written
    // there. The index does not restart at the first visible bar, as the case starting at bar 3
    // shows.
    struct Case {
        const char* what;
        int cycle;
        const BarSeries* bars;
        int first;
        std::vector<std::pair<int, int>> labels;
    };
    const Case cases[] = {
        {"day: the first visible bar and the new month", DATATYPE_DAY, &days, 0, {{0, 1}, {2, 2}}},
        {"day from mid-series: the first visible bar still labelled", DATATYPE_DAY, &days, 3, {{3, 2}}},
        {"30 minutes: day changes", DATATYPE_MIN30, &halfHours, 0, {{0, 3}, {2, 4}}},
        {"5 minutes: hour changes, not the day", DATATYPE_MIN5, &fives, 0, {{0, 9}, {2, 10}}},
        {"week: year changes", DATATYPE_WEEK, &weeks, 0, {{0, 2022}, {1, 2023}}},
        {"quote snapshot: no labels", DATATYPE_SNAPSHOT, &days, 0, {}},
    };
    // Ten bars are asked for although each series has at most four, so the labels must also stop
    // at the end of the data.
    for (const Case& c : cases)
        EXPECT_EQ(BarsAndUnits(KLineAxisLabels(c.cycle, c.bars, nullptr, c.first, 10)), c.labels) << c.what;
}

TEST(TimeAxisLabels, ATickChartLabelsEveryChangeOfTheMinute) {
    TikSeries ticks(4);
    // The first tick is labelled, the second repeats its minute and is not, and the next two each
    // bring a new minute.
    const int minutes[] = {1, 1, 2, 3};
    for (size_t i = 0; i < ticks.size(); ++i) ticks[i].minute = static_cast<uint8_t>(minutes[i]);
    EXPECT_EQ(BarsAndUnits(KLineAxisLabels(DATATYPE_TICK, nullptr, &ticks, 0, 4)),
              (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 3}}));
}

TEST(TimeAxisLabels, NothingIsReadPastTheSeriesOrWithoutBarsShown) {
    const BarSeries days = {BarAt(2023, 1, 30, 0, 0), BarAt(2023, 2, 1, 0, 0)};
    // With 500 bars asked for, only the two that exist are read. A start past the end, no bars
    // shown or no series gives an empty list.
    EXPECT_EQ(KLineAxisLabels(DATATYPE_DAY, &days, nullptr, 0, 500).size(), 2u);
    EXPECT_TRUE(KLineAxisLabels(DATATYPE_DAY, &days, nullptr, 5, 10).empty());
    EXPECT_TRUE(KLineAxisLabels(DATATYPE_DAY, &days, nullptr, 0, 0).empty());
    EXPECT_TRUE(KLineAxisLabels(DATATYPE_DAY, nullptr, nullptr, 0, 10).empty());
}

TEST(TimeAxisPlacement, BarsAndGridLinesStandAtTheBarPitch) {
    // The offset is the margin plus the bar number times width and gap: 10 + 3 * (9 + 1) = 40.
    EXPECT_EQ(AxisOffsetX(9.0f, 1, 0, 10), 10);
    EXPECT_EQ(AxisOffsetX(9.0f, 1, 3, 10), 40);
    // 10 + 3 * 2.5 is 17.5, which gives 17.
    EXPECT_EQ(AxisOffsetX(2.5f, 0, 3, 10), 17) << "truncated after the left margin is added";
    // The line stands mid-bar unless the bar's left edge (+2) is a whole bar width.
    EXPECT_EQ(AxisLineOffset(9.0f, 62), 4);
    // 70 + 2 = 72 is eight bars of 9, so the line stays at the left edge. 62 + 2 = 64 is no
    // multiple of 9, so above it moves by half a bar, cut to 4.
    EXPECT_EQ(AxisLineOffset(9.0f, 70), 0);
    EXPECT_EQ(AxisLineOffset(0.5f, 61), 0) << "bars under a pixel wide count as one pixel";
}

TEST(TimeAxisPlacement, TheScaleColumnSideFollowsThePageKind) {
    // The area is relative to the chart's own corner: its top is 0 and not 20, and its bottom is
    // the height of 580 less the axis height of 16. The scale column takes 80 pixels on the left,
    // on the right or on both sides.
    const Rect chart{0, 20, 800, 600};
    EXPECT_EQ(AxisChartArea(chart, ChartKind::History, 80, 16), (Rect{80, 0, 800, 564}));
    EXPECT_EQ(AxisChartArea(chart, ChartKind::QuoteTrend, 80, 16), (Rect{80, 0, 720, 564}));
    EXPECT_EQ(AxisChartArea(chart, ChartKind::TimeSharingDay, 80, 16), (Rect{80, 0, 720, 564}));
    EXPECT_EQ(AxisChartArea(chart, ChartKind::TQDay, 80, 16), (Rect{0, 0, 720, 564}));
}

TEST(TimeAxisTexts, CycleTagsOfTheRealTimePages) {
    const std::pair<int, const char*> tags[] = {{DATATYPE_MIN1, "1分▲"},     {DATATYPE_MIN120, "2H▲"},
                                                {DATATYPE_ANY_MINUTES, "4H▲"}, {DATATYPE_DAY, "日线▲"},
                                                {DATATYPE_YEAR, "年线▲"},     {DATATYPE_TICK, ""},
                                                {DATATYPE_SNAPSHOT, ""}};
    for (const auto& [cycle, tag] : tags) EXPECT_EQ(CycleTag(cycle), tag) << cycle;
}

TEST(TradingDay, SessionsAndSlots) {
    // A session that ends before it starts runs past midnight: 21:00 to 02:30 is 180 + 150
    // minutes. Text not in the form of two times with a dash gives 0.
    const std::pair<const char*, int> sessions[] = {
        {"21:00-02:30", 330}, {"09:00-11:30", 150}, {"06:00-05:59", 1439},
        {"0900-1130", 0},     {"09:00", 0},         {"", 0},
    };
    for (const auto& [text, minutes] : sessions) EXPECT_EQ(SessionMinutes(text), minutes) << text;
    // Both the first and the last minute of a session have a slot, so each session counts one more
    // than its length: 151 + 91.
    EXPECT_EQ(DaySlotCount("09:00-11:30|13:30-15:00"), 151 + 91);
    EXPECT_EQ(DaySlotCount("06:00-05:59"), 1440);
    int hour = -1;
    int minute = -1;
    ASSERT_TRUE(SessionOpenTime("21:00-02:30|09:00-10:15", &hour, &minute));
    EXPECT_EQ(hour * 100 + minute, 2100);
    EXPECT_FALSE(SessionOpenTime("none", &hour, &minute));
}

namespace {

// 60 rising day bars, 28 to a month: labels under bars 0, 28 and 56.
class TimeAxisView : public ChartViewFixture {
protected:
    // The pane kind, the bars and the pane list are set before the view is created, and the code
    // is loaded last, once the view is bound to its chart.
    void Open(PaneChart pane = PaneChart{ChartKind::History}) {
        node.pane = pane;
        WriteBars(SERIES_DAY, RisingDays(60));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
    }
    Rect Area() const {
        return AxisChartArea(view->ChartRect(), node.pane.kind, view->ScaleWidth(), view->AxisHeight());
    }
    // The bar width and gap are read from the chart itself, so the place follows whatever pitch
    // the view has set. The 10 is the left margin.
    int BarX(int bar) const { return Area().left + AxisOffsetX(chart->m_fView8, chart->m_nView5, bar, 10); }
    int LineX(int bar) const { return BarX(bar) + AxisLineOffset(chart->m_fView8, BarX(bar)); }
    // The strip lies directly under the chart area and is as high as the axis; the callers choose
    // the two x positions.
    Rect Strip(int left, int right) const { return Rect{left, Area().bottom, right, Area().bottom + view->AxisHeight()}; }
    Rect PricePlot() const {
        const PANE_RECT& r = chart->m_aPane[0].m_rcPlot;
        return Rect{r.left, r.top, r.right, r.bottom};
    }

    static constexpr ColorRef kGrid = Rgb(66, 66, 6);  // skin 1
};

}  // namespace

TEST_F(TimeAxisView, GridLinesStandAtTheLabelledBarsOnly) {
    Open();
    const Rect plot = PricePlot();
    // A third of the height is enough, because other drawing may cover parts of the line.
    EXPECT_GT(InColumn(LineX(28), plot.top, plot.bottom, kGrid), plot.Height() / 3) << "the month's first bar";
    EXPECT_GT(InColumn(LineX(56), plot.top, plot.bottom, kGrid), plot.Height() / 3);
    // Bar 42 lies in the middle of the second month, halfway between the labelled bars 28 and 56.
    EXPECT_LT(InColumn(LineX(42), plot.top, plot.bottom, kGrid), 25) << "only the horizontal grid crosses here";
}

TEST_F(TimeAxisView, LabelsAreWrittenInTheStripUnderTheirBars) {
    Open();
    const ColorRef text = SlotColor(SLOT_SCALE_TEXT);
    EXPECT_GT(InRect(Strip(BarX(28) - 12, BarX(28) + 20), text), 0);
    EXPECT_GT(InRect(Strip(BarX(0) - 2, BarX(0) + 12), text), 0) << "the first visible bar";
    // Bars 36 to 50 keep clear of the labels at 28 and 56, whose text is wider than a bar.
    EXPECT_EQ(InRect(Strip(BarX(36), BarX(50)), text), 0) << "no label inside a month";
}

TEST_F(TimeAxisView, WithTheGridOffOnlyTheLabelsAreDrawn) {
    // The grid is switched off before the chart opens, so that the first picture is already drawn
    // without it.
    chart->m_byView10 = 0;
    Open();
    const Rect plot = PricePlot();
    EXPECT_EQ(InColumn(LineX(28), plot.top, plot.bottom, kGrid), 0);
    EXPECT_GT(InRect(Strip(BarX(28) - 12, BarX(28) + 20), SlotColor(SLOT_SCALE_TEXT)), 0);
}

TEST_F(TimeAxisView, TheChartAreaEdgesAreRecorded) {
    // Until a chart has been laid out the right edge reads -100, which no laid-out area gives.
    EXPECT_EQ(view->AxisRight(), -100);
    Open();
    // Area is relative to the chart's corner while the recorded edges are not, so the corner is
    // added back.
    EXPECT_EQ(view->AxisRight(), view->ChartRect().left + Area().right);
    EXPECT_EQ(view->AxisBottom(), view->ChartRect().top + Area().bottom);
}

TEST_F(TimeAxisView, ARealTimePageTagsTheCycleAndWritesItsLabelsInRed) {
    Open(PaneChart{ChartKind::QuoteTrend});
    // The corner is the part of the axis strip left of the chart area, under the price scale
    // column.
    const Rect corner{0, Area().bottom, Area().left, Area().bottom + view->AxisHeight()};
    EXPECT_GT(InRect(corner, Rgb(255, 255, 0)), 0) << "the day tag under the price scale";
    EXPECT_GT(InRect(Strip(BarX(28) - 12, BarX(28) + 20), Rgb(255, 0, 0)), 0);
    // The solid line is looked for one pixel left of the first bar, and more than half of the
    // column has to be red.
    EXPECT_GT(InColumn(BarX(0) - 1, PricePlot().top, PricePlot().bottom, Rgb(255, 0, 0)), PricePlot().Height() / 2)
        << "a solid red line at the first label";
    EXPECT_EQ(InColumn(LineX(28), PricePlot().top, PricePlot().bottom, kGrid), 0) << "no other grid lines";
}

TEST_F(TimeAxisView, TheDaySlotsOfAnInstrumentComeFromItsTradingHours) {
    CreateView();
    Bind();
    // A code that is not known gives 0 slots, which a caller can tell from any real trading day.
    EXPECT_EQ(view->GetDaySlotCount("NOSUCH"), 0);
    const int daySlots = view->GetDaySlotCount("AU");
    tagALL_CODE_INFO* record = FindCodeInfo("AU");
    ASSERT_TRUE(record && record->m_pDetail);
    // The view's answer must match the count worked out from the hours in the code's own record,
    // so the test does not depend on what those hours are.
    EXPECT_EQ(daySlots, DaySlotCount(record->m_pDetail->sessions));
    EXPECT_EQ(CDrawGraphView::GetSessionMinutes("21:00-02:30"), 330);
}
