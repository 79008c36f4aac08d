// What a chart opens stands where a trader can use it: the indicator-value
// window that F3 brings stands just inside the chart's price plot (clear of
// the menu bar above and the price scale beside it) and stays where a
// person moved it; the quote strip that F7 brings shows the instrument's
// fields, and 页面 → 抬头设置 chooses them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogButtonClick.h"
#include "GuestTerminalFixture.h"
#include "ListRowClick.h"
#include "StartChartDays.h"
#include "app/MainFrame.h"
#include "chart/DrawGraphView.h"
#include "chart/IndexInfoWnd.h"
#include "lists/StockDlg.h"
#include "platform/Files.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalAnswer.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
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

namespace {

// Pixels of the strip's band that are not the band's colour: its texts.
int InkInTheStrip(CDrawGraphView& chart) {
    const Bitmap image = RenderClientArea(chart);
    const int right = chart.ChartRect().right - 2, bottom = chart.MarginTop() - 2;
    const ColorRef band = image.GetPixel(right, 1);
    int ink = 0;
    for (int y = 1; y < bottom; ++y)
        for (int x = chart.ChartRect().left; x < right; ++x) ink += image.GetPixel(x, y) != band ? 1 : 0;
    return ink;
}

}  // namespace

TEST_F(ChartWindowsApp, F7sQuoteStripShowsTheInstrumentsFieldsAndTitleSettingsChoosesThem) {
    Start();
    // F7 steps the strip's layout: two lines, one line, none.
    for (int press = 0; press < 3 && !(chart->MarginTop() > 0 && chart->ViewInfo()->m_nView15 == 0); ++press)
        TypeIntoWindow(*chart, "", VK_F7);
    ASSERT_GT(chart->MarginTop(), 0) << "a strip across the chart's top";
    ASSERT_EQ(chart->ViewInfo()->m_nView15, 0) << "titles over values";
    ProcessPendingEvents();
    ASSERT_GE(chart->StripItems().size(), 3u) << "the fields the strip shows";
    EXPECT_EQ(chart->StripItems()[0].title, "代码");
    EXPECT_EQ(chart->StripItems()[1].title, "最新价");
    EXPECT_GT(InkInTheStrip(*chart), 200) << "titles and values drawn on the band, not an empty band";
    for (const QuoteStripItem& item : chart->StripItems())
        EXPECT_LE(item.valueRect.bottom, chart->MarginTop()) << item.title << ": its value within the strip, not cut by the chart below";

    // 页面 → 抬头设置, offered for the chart, opens the column-title dialog
    // with the strip's titles; a person takes 涨跌 out, adds 商品名称 and
    // clicks 确定.
    std::vector<std::string> offered;
    {
        ScopedModalAnswer answer([&](Window& window) {
            auto* dialog = dynamic_cast<CStockDlg*>(&window);
            if (!dialog) return IDCANCEL;
            for (int i = 0; i < dialog->Chosen().GetCount(); ++i) offered.push_back(dialog->Chosen().GetText(i));
            ClickListRow(dialog->Chosen(), dialog->Chosen().FindStringExact("涨跌"));
            ClickButton(*dialog, CStockDlg::IDC_REMOVE);
            ClickListRow(dialog->Available(), dialog->Available().FindStringExact("商品名称"));
            ClickButton(*dialog, CStockDlg::IDC_ADD);
            ClickButton(*dialog, IDOK);
            return 0;
        });
        ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "页面", "抬头设置")) << "the item is not grey for a chart";
    }
    ASSERT_FALSE(offered.empty()) << "the dialog showed";
    EXPECT_EQ(offered[0], "代码");
    ProcessPendingEvents();
    std::vector<std::string> shown;
    for (const QuoteStripItem& item : chart->StripItems()) shown.push_back(item.title);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "涨跌"), shown.end()) << "taken out of the strip";
    auto* node = dynamic_cast<CTree*>(chart->Node());
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->m_TitleList.empty());
    EXPECT_EQ(node->m_TitleList.back(), "商品名称") << "the page's chart node keeps the chosen titles";
    EXPECT_NE(platform::ReadWholeFile("Log\\pacelog.txt").value_or("").find("CDrawGraphView抬头设置"), std::string::npos);
}
