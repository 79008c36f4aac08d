// The 页面 menu's settings dialogs as a person uses them, picked from the menu
// bar by their texts: 抬头设置's rows clicked, moved with its arrow buttons and
// taken with a held click on OK; 字体设置's font row clicked, the size typed
// into the font chooser and taken with held clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridPage.h"
#include "GuestTerminalFixture.h"
#include "ListRowClick.h"
#include "chart/ChartPalette.h"
#include "chart/DrawGraphView.h"
#include "common/controls/DlgWarn1.h"
#include "lists/MyStockView.h"
#include "lists/StockDlg.h"
#include "market/QuoteFieldTitles.h"
#include "pages/ChildFrame.h"
#include "pages/MyFontDlg.h"
#include "pages/Tree.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

class PageSettingsByHand : public GuestTerminalTest {
protected:
    // Finds the item by its shown text, so a renamed menu entry makes the pick fail.
    bool PickPageMenu(const char* item) { return ChooseMenuBarItem(frame->MenuBarWindow(), "页面", item); }
};

}  // namespace

TEST_F(PageSettingsByHand, TheTitlesMovedWithTheArrowButtonsAreTheGridsColumnsAfterAHeldClickOnOk) {
    // An ASSERT that fails inside StartTerminal only leaves that function. The wrapper ends the
    // test too, before frame is used.
    ASSERT_NO_FATAL_FAILURE(StartTerminal());
    OpenGridPage(*frame);
    auto* grid = dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()));
    ASSERT_NE(grid, nullptr);
    bool ended = false;
    // Set before the menu pick, since the dialog's clicks have to be made while that pick is still
    // running it. The watch must stay in scope until then.
    const WindowWatch watch = WhenShown<CStockDlg>([&](CStockDlg& titles) {
        // 涨跌 out, 开盘价 in.
        EXPECT_TRUE(ClickListRowAsPerson(titles.Chosen(), titles.Chosen().FindStringExact("涨跌")));
        EXPECT_TRUE(ClickButtonAsPerson(titles, CStockDlg::IDC_REMOVE));
        EXPECT_TRUE(ClickListRowAsPerson(titles.Available(), titles.Available().FindStringExact("开盘价")));
        EXPECT_TRUE(ClickButtonAsPerson(titles, CStockDlg::IDC_ADD));
        EXPECT_TRUE(ClickButtonAsPerson(titles, IDOK));
        // If the click on OK didn't end the dialog, it is cancelled here, so the test fails on the
        // flag instead of hanging in the modal loop.
        ended = IsModalEnded(titles);
        if (!ended) titles.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(PickPageMenu("抬头设置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    // 涨跌 is gone and 开盘价 stands at the end, after the three titles left alone. That makes it index
    // 3, the column whose id is checked below.
    const std::vector<std::string> titles{"代码", "商品名称", "最新价", "开盘价"};
    EXPECT_EQ(grid->Titles(), titles);
    // The page's node must hold the list as well as the view.
    EXPECT_EQ(frame->PageBook().ShownRoot()->m_TitleList, titles);
    EXPECT_EQ(grid->ColumnIds()[3], FIELD_OPEN);
}

TEST_F(PageSettingsByHand, TheAxisFontSizeTypedIntoTheFontChooserIsTheChartsAfterHeldClicks) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    CChildFrame& page = *frame->PageBook().ShownFrame();
    // Copies, not references: the dialog writes into these records, and the old values are needed
    // for the comparison afterwards.
    const Font before = page.m_Colors.m_PageFont[4];
    const Font neighbour = page.m_Colors.m_PageFont[3];
    const Bitmap shownBefore = RenderClientArea(*chart);
    bool ended = false, chooserShowed = false;
    const WindowWatch watch = WhenShown<CMyFontDlg>([&](CMyFontDlg& fonts) {
        EXPECT_EQ(fonts.CurrentCategory(), CMyFontDlg::kChart);
        EXPECT_TRUE(ClickListRowAsPerson(fonts.m_wndFonts, 1)) << "坐标字体";
        // The chooser opens within the click on the next line, so its watch has to be set first.
        // Its result can be read as soon as the click returns.
        const WindowWatch chooser = WhenFontDialogShows("15");
        EXPECT_TRUE(ClickButtonAsPerson(fonts, CMyFontDlg::IDC_TAKE_FONT));
        chooserShowed = chooser.Acted();
        EXPECT_TRUE(ClickButtonAsPerson(fonts, IDOK));
        ended = IsModalEnded(fonts);
        if (!ended) fonts.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(PickPageMenu("字体设置"));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(chooserShowed) << "选中字体<< opened the font chooser";
    EXPECT_TRUE(ended) << "the held click on 结束 closed the dialog";
    const Font& taken = page.m_Colors.m_PageFont[4];
    // 15 points are 15 * 96 / 72 = 20 pixels. The minus sign marks a character height rather than
    // a cell height.
    EXPECT_EQ(taken.height, -20) << "15 points at the screen's 96 dots an inch";
    EXPECT_EQ(taken.weight, before.weight) << "only the size was changed";
    EXPECT_EQ(page.m_Colors.m_PageFont[3], neighbour) << "only the chosen record";
    EXPECT_EQ(chart->Palette().m_lfFonts[FONT_TITLE], taken) << "the chart paints with it";
    const Bitmap shownAfter = RenderClientArea(*chart);
    int changed = 0;
    // Only the area common to both pictures is walked, so no pixel is read outside either one.
    // Each differing pixel adds 1.
    for (int y = 0; y < std::min(shownBefore.Height(), shownAfter.Height()); ++y)
        for (int x = 0; x < std::min(shownBefore.Width(), shownAfter.Width()); ++x)
            changed += shownBefore.GetPixel(x, y) != shownAfter.GetPixel(x, y);
    EXPECT_GT(changed, 100) << "the chart's texts show larger";
}
