// Windows a chart opens stand where a trader can use them: the
// indicator-value window that F3 brings stands just inside the chart's
// price plot (clear of the menu bar above and the price scale beside it),
// and stays where a person moved it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuestTerminalFixture.h"
#include "StartChartDays.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "chart/IndexInfoWnd.h"
#include "pages/ChildFrame.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

class ChartWindowsApp : public GuestTerminalTest {
protected:
    void Start() {
        StartApp();
        GiveTheChartDays(*chart, 300);
        ASSERT_NE(chart->Panes(), nullptr);
        ASSERT_FALSE(chart->Panes()->empty());
    }
    // The price plot as it stands on the screen.
    Rect PricePlotOnScreen() const {
        const PANE_RECT& plot = chart->Panes()->front().m_rcPlot;
        const Point topLeft = chart->ClientToScreen(Point{plot.left, plot.top});
        return Rect::FromSize(topLeft.x, topLeft.y, plot.right - plot.left, plot.bottom - plot.top);
    }
    // The pointer on the middle of the price plot, as a person moves it.
    void PointAtThePricePlot() {
        const PANE_RECT& plot = chart->Panes()->front().m_rcPlot;
        const Point middle{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
        chart->SendMessage(WM_MOUSEMOVE, 0, MakeLParam(middle.x, middle.y));
        ProcessPendingEvents();
    }
};

}  // namespace

TEST_F(ChartWindowsApp, F3sValueWindowStandsInsideThePricePlotAndKeepsTheSpotAPersonMovedItTo) {
    Start();
    CIndexInfoWnd& values = frame->PageBook().ShownFrame()->IndexInfo();
    TypeIntoWindow(*chart, "", VK_F3);
    ASSERT_TRUE(chart->CrosshairOn());
    PointAtThePricePlot();
    ASSERT_TRUE(values.IsVisible()) << "F3 and the pointer over a bar show the values";

    const Rect shown = values.WindowRect();
    const Rect plot = PricePlotOnScreen();
    EXPECT_GE(shown.left, plot.left) << "right of the price scale, not over it";
    EXPECT_GE(shown.top, plot.top) << "below the menu bar and the quote strip, not over them";
    EXPECT_LT(shown.left, plot.left + plot.Width() / 2) << "at the plot's left, beside the scale";
    EXPECT_LT(shown.top, plot.top + plot.Height() / 2);

    // A person drags it aside; F3 off and on again brings it back there.
    const Rect moved = Rect::FromSize(plot.left + 40, plot.top + 30, shown.Width(), shown.Height());
    values.Move(moved);
    TypeIntoWindow(*chart, "", VK_F3);
    ASSERT_FALSE(values.IsVisible());
    TypeIntoWindow(*chart, "", VK_F3);
    PointAtThePricePlot();
    ASSERT_TRUE(values.IsVisible());
    EXPECT_EQ(values.WindowRect().TopLeft().x, moved.left);
    EXPECT_EQ(values.WindowRect().TopLeft().y, moved.top);
}
