// The code routing through the running frame: letters typed in the shown
// chart open the keyboard wizard, Enter shows the chosen instrument in that
// chart; the side bar lists an exchange's instruments and hands one over,
// and its indicator box, like an indicator chosen in the wizard, puts its
// choice into the chart's current pane.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GuestTerminalFixture.h"
#include "ListRowClick.h"
#include "MenuBarPick.h"
#include "app/DevaApp.h"
#include "app/SideBar.h"
#include "chart/ViewServices.h"
#include "market/DrawViewInfo.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

using SideBarTest = GuestTerminalTest;

TEST_F(SideBarTest, LettersTypedInTheChartOpenTheWizardAndEnterShowsTheChosenInstrumentThere) {
    StartApp();
    CKeyBoardDlg* wizard = frame->SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(wizard->IsVisible()) << "made hidden with the frame";

    TypeIntoWindow(*chart, "x");
    ASSERT_TRUE(wizard->IsVisible());
    EXPECT_EQ(wizard->EditBox().Text(), "x");
    // At the frame's bottom-right corner.
    const Rect client = frame->ClientRect();
    const Point corner = frame->ClientToScreen(Point{client.right, client.bottom});
    EXPECT_EQ(wizard->WindowRect().right, corner.x - 2);
    EXPECT_EQ(wizard->WindowRect().bottom, corner.y - 2);

    // 小米集团-W, initials XMJTW.
    TypeIntoWindow(wizard->EditBox(), "mjtw");
    EXPECT_EQ(wizard->EditBox().Text(), "xmjtw");
    ASSERT_GE(wizard->List().GetCount(), 1);
    EXPECT_EQ(wizard->List().GetText(0), "小米集团-W");
    TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
    EXPECT_FALSE(wizard->IsVisible()) << "Enter hides the wizard";
    ASSERT_TRUE(ProcessEventsUntil([&] { return chart->ViewInfo()->m_strCode == "01810"; })) << TodaysLog();
    EXPECT_EQ(frame->PageBook().ActiveChart(), chart) << "the same chart, bound to the new code";
}

TEST_F(SideBarTest, DigitsTypedInTheChartListTheInstrumentOfThatCodeAndEnterShowsIt) {
    StartApp();
    CKeyBoardDlg* wizard = frame->SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    struct Case {
        const char* code;
        const char* row;  // the instrument's full name
    };
    // Both short names are Chinese: only the codes hold the digits.
    for (const Case& c : {Case{"00700", "腾讯控股"}, Case{"01810", "小米集团-W"}}) {
        TypeIntoWindow(*chart, std::string(c.code, 1));
        ASSERT_TRUE(wizard->IsVisible()) << c.code;
        TypeIntoWindow(wizard->EditBox(), c.code + 1);
        EXPECT_EQ(wizard->EditBox().Text(), c.code);
        ASSERT_GE(wizard->List().GetCount(), 1) << c.code;
        EXPECT_EQ(wizard->List().GetText(0), c.row);
        TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
        EXPECT_FALSE(wizard->IsVisible());
        ASSERT_TRUE(ProcessEventsUntil([&] { return chart->ViewInfo()->m_strCode == c.code; })) << TodaysLog();
    }
}

TEST_F(SideBarTest, TheSideBarListsTheChosenExchangesInstrumentsAndItsBoxShowsOneInTheChart) {
    StartApp();
    EXPECT_FALSE(frame->SideBar().IsShown()) << "the toggle posted at creation hides it";
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CFrameSideBar::ID_VIEW_SIDEBAR));
    ASSERT_TRUE(frame->SideBar().IsShown());
    EXPECT_EQ(frame->SideBar().Bar().IndicatorCombo().GetCount(), 38);
    EXPECT_EQ(frame->SideBar().Bar().IndicatorCombo().GetLBText(8), "布林带(BOLL)");

    ListBox& exchanges = frame->SideBar().Bar().ExchangeList();
    ASSERT_GE(exchanges.GetCount(), 2);
    CFrameList& instruments = frame->SideBar().CodeDropList();
    const int firstCount = instruments.GetCount();
    ASSERT_GT(firstCount, 0) << "the first exchange's instruments are listed at start";
    // The user picks the other exchange: the list changes to its instruments.
    const std::string firstRow = instruments.GetText(0);
    ClickListRow(exchanges, 1);
    ASSERT_GT(instruments.GetCount(), 0);
    EXPECT_NE(instruments.GetText(0), firstRow);
    EXPECT_EQ(frame->SideBar().SelectedExchange(), 1);

    // The box: typed initials fill the drop list, Enter shows row 0 in the chart.
    CFrameEdit& box = frame->SideBar().CodeEntryBox();
    TypeIntoWindow(box, "zgyd");
    ASSERT_GE(instruments.GetCount(), 1);
    EXPECT_EQ(instruments.GetText(0), "中国移动");
    TypeIntoWindow(box, "", VK_RETURN);
    EXPECT_EQ(box.Text(), "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return chart->ViewInfo()->m_strCode == "00941"; })) << TodaysLog();

    // Esc in the box hides the side bar.
    TypeIntoWindow(box, "", VK_ESCAPE);
    EXPECT_FALSE(frame->SideBar().IsShown());
}

TEST_F(SideBarTest, AnIndicatorChosenInTheSideBarsBoxGoesIntoTheActiveChartsCurrentPane) {
    StartApp();
    ASSERT_TRUE(PickMenuBarItemOf(*frame, CFrameSideBar::ID_VIEW_SIDEBAR));
    ASSERT_EQ(frame->PageBook().ShownFrame()->ActiveView(), chart) << "the start page's chart is its active view";
    CDrawViewInfo* info = chart->ViewInfo();
    ASSERT_GE(info->m_aPane.size(), 2u);
    info->m_nCurPane = 1;
    ComboBox& box = frame->SideBar().Bar().IndicatorCombo();
    struct Case {
        int selection;
        int paneIndicator;  // of pane 1 afterwards
    };
    // A notice with no item chosen, which no choice of a person makes, is
    // tested on the frame alone (SideBarRoutingTest.cpp).
    const Case cases[] = {{3, 3}, {10, 10}, {7, 7}};
    for (const Case& c : cases) {
        ChooseComboItem(box, c.selection);
        ProcessEventsUntil([&] { return info->m_aPane[1].m_nIndexId == c.paneIndicator; }, 1000);
        EXPECT_EQ(info->m_aPane[1].m_nIndexId, c.paneIndicator) << c.selection;
        EXPECT_EQ(info->m_aPane[0].m_nIndexId, 0) << "the price pane keeps its averages";
        EXPECT_EQ(frame->SideBar().Indicator(), box.GetLBText(c.selection));
    }
}

TEST_F(SideBarTest, AnIndicatorChosenInTheKeyboardWizardGoesIntoTheChartsPaneOnlyWhereThePaneTakesIt) {
    StartApp();
    CKeyBoardDlg* wizard = frame->SideBar().KeyboardWizard();
    ASSERT_NE(wizard, nullptr);
    CDrawViewInfo* info = chart->ViewInfo();
    ASSERT_GE(info->m_aPane.size(), 2u);
    struct Case {
        int pane;
        int paneIndicatorAfter;
    };
    // "VRSI" is an indicator of the lower panes; the price pane refuses it.
    const Case cases[] = {{0, 0}, {1, 12}};
    for (const Case& c : cases) {
        info->m_nCurPane = c.pane;
        TypeIntoWindow(*chart, "v");
        ASSERT_TRUE(wizard->IsVisible()) << c.pane;
        TypeIntoWindow(wizard->EditBox(), "rsi");
        ASSERT_GE(wizard->List().GetCount(), 1) << c.pane;
        EXPECT_EQ(wizard->List().GetText(0), "量相对强弱指标") << "the indicator comes first";
        TypeIntoWindow(wizard->EditBox(), "", VK_RETURN);
        ProcessEventsUntil([&] { return info->m_aPane[c.pane].m_nIndexId == c.paneIndicatorAfter; }, 1000);
        EXPECT_EQ(info->m_aPane[c.pane].m_nIndexId, c.paneIndicatorAfter) << c.pane;
    }
    EXPECT_EQ(info->m_aPane[0].m_nIndexId, 0) << "the price pane keeps its averages";
}
