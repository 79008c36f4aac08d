// The chart's dialogs as a person uses them on the start page's chart: the
// indicator choice opened from the chart's menu (画面操作 → 增加图形), its
// row clicked and taken with a held click on OK; the axis range opened with
// Ctrl+Y, the numbers typed key by key into its boxes; the quick alert
// (闪电预警) from the chart's menu, its up price typed; 任意分钟线's minutes
// chosen with the keys; the alert's notice, when a trade crosses the typed
// price, kept with a held click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/ShowHint.h"
#include "ListRowClick.h"
#include "RetypeBox.h"
#include "StartChartDays.h"
#include "chart/DlgInsertIndex.h"
#include "chart/MySetTime.h"
#include "chart/SetYCoordinateDlg.h"
#include "market/IndicatorId.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

namespace {

// Each test registers a handler for a dialog first and then opens that dialog through the chart.
// The handler works the controls while the dialog is up and stores what it saw in locals, which
// the test checks once the dialog is gone.
class ChartDialogsByHand : public GuestTerminalTest {
protected:
    // The start chart with days of its own, as a download gives them.
    void StartWithDays() {
        // A fatal failure leaves just the function it occurs in, so these wrappers stop the
        // helper, and tests wrap their call to it in the same way.
        ASSERT_NO_FATAL_FAILURE(StartApp());
        ASSERT_NO_FATAL_FAILURE(GiveTheChartDays(*chart, 120));
    }
    // Where a right click in the pane lands.
    Point InPane(size_t pane) const {
        // at() throws for a pane that does not exist, so tests aiming at pane 1 first assert that
        // there are two.
        const PANE_RECT& place = chart->ViewInfo()->m_aPane.at(pane).m_rcAlloc;
        // Halfway down the pane, clear of its borders: a pane from 200 to 300 gives y = 250.
        return Point{place.left + 100, (place.top + place.bottom) / 2};
    }
};

}  // namespace

TEST_F(ChartDialogsByHand, TheIndicatorClickedInTheChoiceFromTheChartsMenuIsANewPaneAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartWithDays());
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_GE(info.m_aPane.size(), 2u);
    const size_t panesBefore = info.m_aPane.size();
    bool ended = false;
    // Registered before the menu choice because the dialog runs a modal loop, and the handler has
    // to act from inside it. The checks in it are EXPECT, not ASSERT: a fatal one would return
    // from the lambda before the fallback at its end and leave the dialog open.
    const WindowWatch watch = WhenShown<CDlg_InsertIndex>([&](CDlg_InsertIndex& choice) {
        const int row = choice.m_listIndex.FindStringExact("随机指标");
        EXPECT_TRUE(ClickListRowAsPerson(choice.m_listIndex, row));
        EXPECT_TRUE(ClickButtonAsPerson(choice, IDOK));
        // Recorded before the fallback, so that a dialog closed by EndDialog here still counts as
        // a failed click on OK. The fallback itself keeps a failed click from holding the test in
        // the modal loop.
        ended = IsModalEnded(choice);
        if (!ended) choice.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromContextMenu(*chart, InPane(1), {"画面操作", "增加图形"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the choice";
    ASSERT_EQ(info.m_aPane.size(), panesBefore + 1);
    // Looked up by indicator, so the test does not depend on where among the panes the new one is
    // inserted.
    const auto kdj = std::find_if(info.m_aPane.begin(), info.m_aPane.end(),
                                  [](const PANE& pane) { return pane.m_nIndexId == INDICATOR_KDJ; });
    ASSERT_NE(kdj, info.m_aPane.end()) << "a KDJ pane";
    EXPECT_GT(kdj->m_rcPlot.bottom, kdj->m_rcPlot.top) << "laid out with room to show";
    EXPECT_FALSE(info.m_IndexKDJ.m_arK.empty()) << "the chart computed what the new pane shows";
}

TEST_F(ChartDialogsByHand, TheRangeTypedKeyByKeyAfterCtrlYIsThePanesAxisAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartWithDays());
    CDrawViewInfo& info = *chart->ViewInfo();
    ASSERT_GE(info.m_aPane.size(), 2u);
    ClickAsPerson(*chart, InPane(1));
    ASSERT_EQ(info.m_nCurPane, 1) << "the click chose the lower pane";
    // Drawn before the range is read, and drawn again after the dialog, so both readings follow a
    // repaint.
    chart->DrawBuffer();
    const double automaticMin = info.m_aPane[1].m_dRangeMin, automaticMax = info.m_aPane[1].m_dRangeMax;
    ASSERT_LT(automaticMin, automaticMax);
    double shownTop = 0, typedTop = 0, typedBottom = 0;
    bool ended = false;
    const WindowWatch watch = WhenShown<CSetYCoordinateDlg>([&](CSetYCoordinateDlg& range) {
        shownTop = std::stod(range.Item(CSetYCoordinateDlg::kTopEdit)->Text());
        const double shownBottom = std::stod(range.Item(CSetYCoordinateDlg::kBottomEdit)->Text());
        // Wider than the automatic range, as a chart of several panes requires.
        typedTop = std::floor(shownTop * 2 + 10);
        // floor keeps both limits whole, so the text typed through long is exactly the value
        // compared later. Shown limits of 50 and -20 become 110 and -30.
        typedBottom = std::floor(shownBottom - 10);
        RetypeAsPerson(range, CSetYCoordinateDlg::kTopEdit, std::to_string(static_cast<long>(typedTop)));
        RetypeAsPerson(range, CSetYCoordinateDlg::kBottomEdit, std::to_string(static_cast<long>(typedBottom)));
        EXPECT_TRUE(ClickButtonAsPerson(range, IDOK));
        ended = IsModalEnded(range);
        if (!ended) range.EndDialog(IDCANCEL);
    });
    PressKeyWithControl(*chart, 'Y');
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    // Also guards the division below, and catches a handler that never filled in the value.
    ASSERT_GT(shownTop, 0);
    // The boxes may show the axis in other units than the pane stores, so the factor comes from
    // the top limit seen both ways. A stored 5000 shown as 50 gives 100, and a typed 110 must then
    // be stored as 11000.
    const double scale = automaticMax / shownTop;
    chart->DrawBuffer();
    EXPECT_DOUBLE_EQ(info.m_aPane[1].m_dRangeMax, typedTop * scale) << "the typed top, kept through a repaint";
    EXPECT_DOUBLE_EQ(info.m_aPane[1].m_dRangeMin, typedBottom * scale) << "the typed bottom";
}

TEST_F(ChartDialogsByHand, TheUpPriceTypedIntoTheChartsQuickAlertIsAnAlertWatchedAfterAHeldClickOnOk) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NE(frame->Alerts().List(), nullptr);
    // Counted beforehand, so the test asks for one more alert, whatever the list already holds.
    const size_t alertsBefore = frame->Alerts().List()->m_Alerts.size();
    std::string caption;
    bool ended = false;
    const WindowWatch watch = WhenShown<CDlgwarnone>([&](CDlgwarnone& quick) {
        // Copied while the dialog is open, for the check after it has closed.
        caption = quick.Text();
        RetypeAsPerson(quick, CDlgwarnone::IDC_UP, "999");
        EXPECT_TRUE(ClickButtonAsPerson(quick, IDOK));
        ended = IsModalEnded(quick);
        if (!ended) quick.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromContextMenu(*chart, InPane(0), {"闪电预警"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(caption, "腾讯控股闪电预警");
    // Fatal on purpose: back() below needs a list that is not empty, and its last entry has to be
    // the new alert.
    ASSERT_EQ(frame->Alerts().List()->m_Alerts.size(), alertsBefore + 1);
    const QX_STJUD& alert = frame->Alerts().List()->m_Alerts.back();
    // The code sits in a fixed array that need not end in a zero, so its length is bounded by the
    // array's size.
    EXPECT_EQ(std::string(alert.code, strnlen(alert.code, sizeof alert.code)), "00700");
    EXPECT_EQ(alert.upPrice, 999) << "the typed price";
    EXPECT_EQ(alert.priceState, kAlertMonitoring);
}

TEST_F(ChartDialogsByHand, TheMinutesChosenWithKeysInTheAnyMinutesDialogFromTheChartsMenuAreTheChartsBars) {
    ASSERT_NO_FATAL_FAILURE(StartWithDays());
    CDrawViewInfo& info = *chart->ViewInfo();
    int shownRow = -1;
    std::string shownText;
    bool ended = false;
    const WindowWatch watch = WhenShown<CMySetTime>([&](CMySetTime& minutes) {
        // The list opened by a click, walked down from its first row to
        // 12分钟 and taken with Enter.
        EXPECT_TRUE(ClickPlaceOfAsPerson(minutes, CMySetTime::kCycleList));
        // Seven steps from row 0 end on row 7. The row is printed with the text check, so a
        // shifted list shows up as a wrong row.
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(PressKeyWhereFocused(VK_DOWN));
        EXPECT_TRUE(PressKeyWhereFocused(VK_RETURN));
        ProcessPendingEvents();
        shownRow = minutes.m_cboCycle.GetCurSel();
        // Without a selection the row is negative and no text is fetched; the empty string then
        // fails the comparison after the dialog.
        if (shownRow >= 0) shownText = minutes.m_cboCycle.GetLBText(shownRow);
        EXPECT_TRUE(ClickButtonAsPerson(minutes, IDOK));
        ended = IsModalEnded(minutes);
        if (!ended) minutes.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromContextMenu(*chart, InPane(0), {"分析周期", "任意分钟线"}));
    ProcessPendingEvents();
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(shownText, "12分钟") << shownRow;
    EXPECT_TRUE(ended) << "the held click on OK closed the dialog";
    EXPECT_EQ(info.m_nCycle, DATATYPE_ANY_MINUTES);
    // The cycle only says that the bars span a chosen number of minutes; the number itself is held
    // in this field.
    EXPECT_EQ(info.m_nView16, 12) << "bars of the chosen minutes";
}

TEST_F(ChartDialogsByHand, AQuickAlertsNoticeAtACrossingTradeIsKeptWithAHeldClickAndTheAlertRestsFired) {
    ASSERT_NO_FATAL_FAILURE(StartApp());
    const WindowWatch quickWatch = WhenShown<CDlgwarnone>([&](CDlgwarnone& quick) {
        // The level the trade sent later has to cross for the notice to appear.
        RetypeAsPerson(quick, CDlgwarnone::IDC_UP, "10");
        EXPECT_TRUE(ClickButtonAsPerson(quick, IDOK));
        if (!IsModalEnded(quick)) quick.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ChooseFromContextMenu(*chart, InPane(0), {"闪电预警"}));
    ProcessPendingEvents();
    ASSERT_TRUE(quickWatch.Acted());
    CDlgWarnlist& list = *frame->Alerts().List();
    // Index 0 is used from here on, so the new alert must be the only one in the list.
    ASSERT_EQ(list.m_Alerts.size(), 1u);
    ASSERT_EQ(list.m_Alerts[0].priceState, kAlertMonitoring);
    std::string told;
    bool kept = false;
    // In place before the trade is sent, since the notice is opened by arriving data and not by a
    // step of this test.
    const WindowWatch noticeWatch = WhenShown<CShowHint>([&](CShowHint& notice) {
        told = notice.m_strMessage;
        EXPECT_TRUE(ClickButtonAsPerson(notice, IDOK));
        kept = IsModalEnded(notice);
        if (!kept) notice.EndDialog(IDCANCEL);
    });
    // Both frames go out in one send, the server time first, and the trade's own time of 103000
    // agrees with the 1030 set by it.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00700", {{1, "385000"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    // The trade travels through the feed before any notice can open, so events are pumped until
    // the handler has acted; a time-out prints the day's log.
    ASSERT_TRUE(ProcessEventsUntil([&] { return noticeWatch.Acted(); }, 10000)) << TodaysLog();
    EXPECT_NE(told.find("商品名称：腾讯控股"), std::string::npos) << told;
    EXPECT_TRUE(kept) << "the held click on the notice's keep button closed it";
    EXPECT_EQ(list.m_Alerts[0].priceState, kAlertOff) << "kept with its price group off";
}
