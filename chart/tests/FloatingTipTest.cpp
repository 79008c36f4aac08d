// The page frame's data tip: which messages show, rebuild, hide and forget
// it, what lines it shows for bars and ticks, where it opens near the
// screen's edges and that it goes by itself.
#include <gtest/gtest.h>

#include "ChartViewFixture.h"
#include "chart/ChartFormats.h"
#include "chart/ChartMessages.h"
#include "market/GB_ControlData.h"
#include "chart/FloatingTip.h"
#include "chart/IndexInfoWnd.h"

using namespace platform::ui;

namespace {

// Sends cursor messages straight to the tip and values windows and reads back their state and
// text, with no real pointer involved. Open writes the bars, creates and loads the view, then
// creates the frame and the tip on it; Send passes the view and a bar index as the message's two
// parameters. The windows remember the last chart and bar between messages, so the order of the
// sends matters. One test needs no windows and checks the placement arithmetic alone.
class FloatingTip : public ChartViewFixture {
protected:
    void Open() {
        WriteBars(SERIES_DAY, RisingDays(20));
        Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}});
        CreateView();
        Bind();
        view->LoadCode("AU");
        ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
        ASSERT_TRUE(tip.CreateTip(&frame));
    }
    LResult Send(CDrawGraphView* from, LParam bar) {
        return tip.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(from), bar);
    }
    // Declared before the tip so that the tip is destroyed first, while its parent still exists.
    Window frame;
    CMyTipWnd tip;
};

}  // namespace

TEST_F(FloatingTip, ABarShowsTheTipOnceAndEveryOtherMessageHidesOrRebuildsIt) {
    Open();
    struct Step {
        LParam bar;
        LResult result;
        bool shown;
        int tipBar;
        const char* what;
    };
    // The steps run in order on one tip, each starting from the state the last one left. The
    // result is 1 when the tip is shown or rebuilt and 0 when it is hidden or unchanged. A plain
    // hide keeps bar 11, and returning to it still gives 1; only kChartCursorHide resets the bar
    // to -1. The series has 20 bars, so index 20 is the first one past it.
    const Step steps[] = {
        {10, 1, true, 10, "the first message of a chart shows its bar at once"},
        {10, 0, true, 10, "the same bar again changes nothing"},
        {11, 1, true, 11, "the next bar rebuilds it"},
        {-1, 0, false, 11, "no bar under the pointer hides it"},
        {11, 1, true, 11, "back on the same bar it shows again"},
        {20, 0, false, 11, "past the series hides it"},
        {kChartCursorHide, 0, false, -1, "-2 hides it and forgets the chart"},
        {3, 1, true, 3, "after -2 the first message shows at once"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Send(view.get(), step.bar), step.result) << step.what;
        EXPECT_EQ(tip.Shown(), step.shown) << step.what;
        EXPECT_EQ(tip.IsVisible(), step.shown) << step.what;
        EXPECT_EQ(tip.Bar(), step.tipBar) << step.what;
    }
    EXPECT_EQ(tip.View(), view.get());
}

TEST_F(FloatingTip, ItListsTheBarsDateAndPricesAndOpenInterestOnlyWhereItCounts) {
    Open();
    Send(view.get(), 4);
    const stock& bar = (*view->Bars())[4];
    // The date, four prices, volume and amount make seven lines.
    ASSERT_EQ(tip.LineCount(), 7);
    EXPECT_EQ(tip.Line(0), FormatText("%d.%02d.%02d", bar.year, bar.month, bar.day));
    EXPECT_EQ(tip.Line(1), "开:" + FormatScaledPrice(bar.open, 2));
    EXPECT_EQ(tip.Line(4), "收:" + FormatScaledPrice(bar.close, 2));
    EXPECT_EQ(tip.Line(5), "量:" + std::to_string(bar.volume));
    EXPECT_EQ(tip.Line(6), "额:" + std::to_string(bar.amount));

    FindCodeInfo("AU")->m_pDetail->commodityType = 7;
    // Moves on to bar 5 because a repeated message for the bar already shown changes nothing, and
    // the new commodity type would not reach the lines.
    Send(view.get(), 5);
    ASSERT_EQ(tip.LineCount(), 8);
    EXPECT_EQ(tip.Line(7), "持:" + std::to_string((*view->Bars())[5].openInterest));
}

TEST_F(FloatingTip, NearTheScreensEdgesItOpensLeftOfOrAboveThePointer) {
    const Size screen{1600, 900};
    const Size size{200, 100};
    struct Case {
        Point pointer;
        Point place;
        const char* what;
    };
    // The tip opens 5 pixels from the pointer if it then ends on or before the screen's edge: 1395
    // + 5 + 200 = 1600 still fits. One pixel further it flips to the other side without the gap,
    // 1396 - 200 = 1196. The two axes are decided separately, vertically with 795 + 5 + 100 = 900
    // as the limit.
    const Case cases[] = {
        {{100, 100}, {105, 105}, "to the lower right"},
        {{1395, 100}, {1400, 105}, "205 pixels from the right edge still fits"},
        {{1396, 100}, {1196, 105}, "closer: left of the pointer"},
        {{100, 795}, {105, 800}, "105 pixels from the bottom still fits"},
        {{100, 796}, {105, 696}, "near the bottom: above it"},
        {{1500, 850}, {1300, 750}, "in the corner: both"},
    };
    for (const Case& c : cases) {
        const Point place = CMyTipWnd::PlaceFor(c.pointer, size, screen);
        EXPECT_EQ(place.x, c.place.x) << c.what;
        EXPECT_EQ(place.y, c.place.y) << c.what;
    }
}

TEST_F(FloatingTip, ItGoesByItselfAfterItsTimerAndForgetsAChartThatIsGone) {
    Open();
    Send(view.get(), 2);
    ASSERT_TRUE(tip.IsVisible());
    // Sending the timer message directly avoids waiting for the real timer.
    tip.SendMessage(WM_TIMER, CMyTipWnd::kHideTimer, 0);
    EXPECT_FALSE(tip.IsVisible()) << "the hide timer's tick";
    // The tip has to hold the view again before the view is destroyed, or the check below would
    // show nothing.
    Send(view.get(), 3);
    ASSERT_TRUE(tip.Shown());
    view.reset();
    EXPECT_EQ(tip.View(), nullptr) << "a destroyed chart is never read again";
}

TEST_F(FloatingTip, TheValuesWindowListsTheBarThenEveryPanesTextsInPaneOrderAndItsCloseBoxIsTheCrosshair) {
    WriteBars(SERIES_DAY, RisingDays(60));
    Panes({{INDICATOR_MA, 300}, {INDICATOR_VOL, 100}, {INDICATOR_MACD, 100}});
    CreateView();
    Bind();
    view->LoadCode("AU");
    ASSERT_TRUE(frame.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
    CIndexInfoWnd values;
    ASSERT_TRUE(values.CreateInfo(&frame));
    EXPECT_EQ(values.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(view.get()), 50), 1);
    EXPECT_TRUE(values.Shown());
    const std::vector<std::string>& lines = values.Lines();
    ASSERT_GT(lines.size(), 9u);
    const stock& bar = (*view->Bars())[50];
    // Month and day are not padded here, unlike in the tip, which uses two digits for each.
    EXPECT_EQ(lines[0], FormatText("%d.%d.%d", bar.year, bar.month, bar.day));
    EXPECT_EQ(lines[4], "收:" + FormatScaledPrice(bar.close, 2));
    EXPECT_TRUE(lines[7].empty()) << "a separator under the prices";
    // Finds the first line from index 8 on that starts with the prefix, or -1 if there is none.
    // The search begins after the date, the prices and the separator at index 7.
    auto first = [&](const char* prefix) {
        for (size_t i = 8; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    // The colon in "MA1:" keeps a line starting with "MA10" from matching.
    const int ma = first("MA5"), vol = first("MA1:"), dif = first("DIF");
    EXPECT_EQ(ma, 8) << "the price pane's texts first";
    // As ma is 8, a missing volume text, which gives -1, fails here too.
    EXPECT_GT(vol, ma) << "then the volume pane's";
    EXPECT_GT(dif, vol) << "then the MACD pane's";
    EXPECT_EQ(values.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(view.get()), 50), 0) << "the same bar again";
    EXPECT_EQ(values.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(view.get()), 60), 0) << "past the series";
    EXPECT_FALSE(values.Shown());

    chart->m_byView11 = 1;
    // The window was hidden by the index past the series, so a valid bar brings it back and gives
    // it the chart whose crosshair flag the close must clear.
    values.SendMessage(WM_CHART_CURSOR, reinterpret_cast<WParam>(view.get()), 20);
    values.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(chart->m_byView11, 0) << "closing it switches the crosshair off";
    EXPECT_FALSE(values.IsVisible());
}
