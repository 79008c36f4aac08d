// The TQ page's two charts in the running terminal: a double click on the
// time-sharing chart opens the intraday page of its code, one on the day
// chart the quote-trend page on the chart's cycle, each showing alone; the
// bar's 返回 brings the TQ layout back. F10 on the time-sharing chart shows
// that chart alone, and F10 again lays the page out again.
#include <gtest/gtest.h>

#include <string>

#include "BarButtonClick.h"
#include "TQPageFixture.h"
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "hkscreen/TQTimeView.h"
#include "market/DrawViewInfo.h"
#include "market/Records.h"
#include "platform/ui/Bitmap.h"
#include "pages/ChartContainer.h"
#include "pages/RealTimeView.h"
#include "pages/TimeView.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kReturnButton = 33657;

// The shipped TQ page opened from "默认页面".
class TQChartsApp : public TQPageApp {
protected:
    bool OpenTQ() {
        OpenShippedPageView("TQ");
        const CTree* root = frame->PageBook().ShownRoot();
        return root && root->m_nPageViewType == PageViewType::TQRoot && !root->m_nZoom;
    }
    CDrawGraphView* Chart(int type) { return dynamic_cast<CDrawGraphView*>(ViewOfType(type)); }
    bool ShowsTheLayout() {
        for (int type : {PageViewType::TQTimeSharingChart, PageViewType::TQDayChart})
            if (!Chart(type)) return false;
        return frame->PageBook().ShownRoot()->m_nZoom == 0;
    }
    Window* ActiveView() { return Active() ? frame->PageBook().ShownFrame()->ViewOf(Active()) : nullptr; }
};

}  // namespace

TEST_F(TQChartsApp, ADoubleClickOnEitherChartOpensItsScreenAloneAndTheBarsReturnBringsTheLayoutBack) {
    ASSERT_TRUE(OpenTQ());
    struct Case {
        int chart;
        int screen;  // the cell's type after the double click
        int cycle;   // the day chart is put on this cycle first (0: left)
    };
    const Case cases[] = {
        {PageViewType::TQTimeSharingChart, PageViewType::TimeSharing, 0},
        {PageViewType::TQDayChart, PageViewType::RealTime, DATATYPE_WEEK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        CDrawGraphView* chart = Chart(c.chart);
        ASSERT_NE(chart, nullptr);
        if (c.cycle) {
            // The day chart's "cycle_week" button, eighth of its row.
            SendPointer(*chart, WM_LBUTTONDOWN, Point{25 * 7 + 12, 10});
            SendPointer(*chart, WM_LBUTTONUP, Point{25 * 7 + 12, 10});
            ProcessPendingEvents();
            chart = Chart(c.chart);
            ASSERT_EQ(chart->ViewInfo()->m_nCycle, c.cycle);
        }
        g_nBarStyle = 2;
        DoubleClickAsPerson(*chart);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->m_nPageViewType, c.screen);
        EXPECT_NE(frame->PageBook().ShownRoot()->m_nZoom, 0) << "the screen shows alone";
        auto* container = dynamic_cast<CChartContainer*>(ActiveView());
        ASSERT_NE(container, nullptr);
        if (c.screen == PageViewType::TimeSharing) EXPECT_NE(dynamic_cast<CTimeView*>(container), nullptr);
        ASSERT_NE(Active()->DrawViewInfo(), nullptr);
        EXPECT_EQ(Active()->DrawViewInfo()->m_strCode, "00700") << "the chart's instrument";
        if (c.screen == PageViewType::RealTime) {
            EXPECT_NE(dynamic_cast<CRealTimeView*>(container), nullptr);
            EXPECT_EQ(Active()->DrawViewInfo()->m_nCycle, c.cycle) << "the chart's cycle";
            EXPECT_EQ(g_nBarStyle, 0) << "in candles";
        }
        ClickBarButton(*frame, kReturnButton);
        ProcessPendingEvents();
        ASSERT_NE(frame->PageBook().ShownRoot(), nullptr);
        EXPECT_EQ(frame->PageBook().ShownRoot()->m_nPageViewType, PageViewType::TQRoot);
        EXPECT_TRUE(ShowsTheLayout());
    }
}

// F10 on the time-sharing chart shows that chart alone, on its code and its
// time-sharing cycle, drawn (not the page's plain background); F10 on it
// again lays the TQ page out again.
TEST_F(TQChartsApp, F10ShowsTheTimeSharingChartAloneAndF10AgainBringsTheLayoutBack) {
    ASSERT_TRUE(OpenTQ());
    CDrawGraphView* time = Chart(PageViewType::TQTimeSharingChart);
    ASSERT_NE(time, nullptr);
    TypeIntoWindow(*time, "", VK_F10);
    ProcessPendingEvents();
    ASSERT_NE(frame->PageBook().ShownRoot()->m_nZoom, 0);
    auto* alone = dynamic_cast<CTQTimeView*>(ActiveView());
    ASSERT_NE(alone, nullptr) << "the page's only view";
    CDrawGraphView* shown = alone->Chart();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ViewInfo()->m_strCode, "00700");
    EXPECT_EQ(shown->ViewInfo()->m_nCycle, DATATYPE_TIME_SHARING);
    EXPECT_EQ(shown->ClientRect().Width(), alone->ClientRect().Width()) << "over the whole cell";
    // The chart's grid and labels: more than one colour over the cell.
    const Bitmap image = RenderClientArea(*alone);
    const ColorRef back = image.GetPixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < image.Height(); y += 3)
        for (int x = 0; x < image.Width(); x += 3) drawn += image.GetPixel(x, y) != back;
    EXPECT_GT(drawn, 200) << "a chart, not a plain area";
    TypeIntoWindow(*shown, "", VK_F10);
    ProcessPendingEvents();
    EXPECT_TRUE(ShowsTheLayout());
}
