// The alerts in the running frame: an alert set in the set-up dialog on an
// instrument no page shows fires when the agent sends a crossing trade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/DlgWarnset.h"
#include "alerts/ShowHint.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/PageViewType.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/Tree.h"
#include "common/TextTrim.h"
#include "feed/CurrentViewOfCode.h"
#include "lists/MyStockView.h"
#include "platform/Files.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/SoundPlayer.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

// Everything from the login to the hint runs in one process against peers standing in for the
// servers, so the steps depend on each other: the alert must be stored and its code subscribed
// before the trade is sent.
TEST_F(DevaAppTest, AnAlertSetInTheDialogOnAnInstrumentNoPageShowsFiresOnACrossingTrade) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDlgWarnlist* list = frame.Alerts().List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsVisible()) << "the list is made hidden";
    // The zero here is the baseline for the 1 checked after the add, so that the subscription can
    // only have come from the alert.
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("00002"), 0);

    ASSERT_TRUE(PickMenuBarItemOf(frame, CAlertCommands::ID_PRICE_ALERT));
    ASSERT_TRUE(list->IsVisible());

    // The user adds 中电控股 (found by its initials) with an up threshold of 10.
    std::vector<std::string> told;
    // Set before 添加 is clicked, because the set-up dialog runs modally inside that click. The same
    // answer stays in place for the hint that the trade raises later.
    SetModalAnswerForTests([&](Window& window) {
        if (auto* setup = dynamic_cast<CDlgWarnset*>(&window)) {
            setup->Search("zdkg");
            // Search has to leave the found instrument as the current row, since AddAnchor is
            // given that row's index.
            setup->AddAnchor(setup->m_wndInstruments.GetCurSel());
            setup->SetItemText(CDlgWarnset::IDC_UP, "10");
            return IDOK;
        }
        if (auto* hint = dynamic_cast<CShowHint*>(&window)) told.push_back(hint->m_strMessage);
        return IDOK;
    });
    std::vector<std::string> sounds;
    ScopedSoundRecorder recorder([&](const std::string& path) { sounds.push_back(path); });
    ClickShownButton(*list, CDlgWarnlist::IDC_ADD);
    ASSERT_EQ(list->m_Alerts.size(), 1u);
    EXPECT_EQ(AlertText(list->m_Alerts[0].code), "00002");
    EXPECT_EQ(list->m_Alerts[0].upPrice, 10);
    ASSERT_EQ(list->m_List.GetItemCount(), 1);
    EXPECT_EQ(list->m_List.GetItemText(0, 0), "监控中");
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("00002"), 1) << "the alert's code is subscribed";

    // The trade's price 38500 reads as 38.500, well above the threshold of 10, so this one trade
    // is enough to cross it.
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00002", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    // The trade arrives through the event loop, so the hint can only show while events are
    // processed. The sound gets a wait of its own below, so neither order is assumed.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !told.empty(); })) << TodaysLog();
    EXPECT_NE(told[0].find("商品名称：中电控股"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("价格≥10.0000"), std::string::npos) << told[0];
    ASSERT_TRUE(ProcessEventsUntil([&] { return !sounds.empty(); }));
    EXPECT_EQ(sounds[0], "SOUND\\alert.wav");
    EXPECT_EQ(list->m_Alerts[0].priceState, kAlertOff) << "confirmed: kept with its price group off";
    EXPECT_EQ(list->m_List.GetItemText(0, 0), "") << "the list shows the fired alert";

    // The earlier answer holds references to this test's locals. This one captures nothing and
    // confirms whatever the exit asks.
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
    // 531 bytes is the file with one alert in it, so the fired alert is written out as well.
    EXPECT_EQ(platform::FileSize("tradeset.dat"), 531) << "the close saves the alerts";
}

}  // namespace

namespace {

TEST_F(DevaAppTest, ThePageMenusQuickAlertOnAChartStoresAnAlertForTheChartsInstrument) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDrawGraphView* chart = frame.PageBook().ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(frame.PageBook().ShownFrame(), nullptr);
    const std::optional<Menu> menu = PageContextMenu(PageViewType::HistoryChart);
    ASSERT_TRUE(menu);
    bool offered = false;
    // Once the command is found the flag stays true, whatever items follow it.
    for (int i = 0; i < menu->ItemCount(); ++i) offered = offered || menu->ItemId(i) == ID_QUICK_ALERT;
    EXPECT_TRUE(offered) << "the chart's page menu offers 闪电预警";

    std::string caption;
    // The caption is read while the dialog is open, and the returned IDOK then confirms the typed
    // threshold.
    SetModalAnswerForTests([&](Window& window) {
        if (auto* quick = dynamic_cast<CDlgwarnone*>(&window)) {
            caption = quick->Text();
            quick->SetItemText(CDlgwarnone::IDC_UP, "999");
        }
        return IDOK;
    });
    // The results are checked with no wait in between, so the dialog has to open and close within
    // this call.
    ASSERT_TRUE(PickFromPageMenu(*frame.PageBook().ShownFrame(), *chart, {"闪电预警"}));
    EXPECT_EQ(caption, "腾讯控股闪电预警");
    ASSERT_EQ(frame.Alerts().List()->m_Alerts.size(), 1u);
    // A reference into the alert vector, good only until the list changes, so it is last read
    // before the exit.
    const QX_STJUD& alert = frame.Alerts().List()->m_Alerts[0];
    EXPECT_EQ(AlertText(alert.code), "00700");
    EXPECT_EQ(alert.upPrice, 999);
    EXPECT_EQ(alert.priceState, kAlertMonitoring);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace

namespace {

// Packs a point as mouse messages carry it, y in the high 16 bits and x in the low 16: (20, 30)
// gives 30 * 65536 + 20 = 1966100. The mask keeps a negative x from overwriting y.
LParam PointAt(int x, int y) { return static_cast<LParam>((y << 16) | (x & 0xFFFF)); }

TEST_F(DevaAppTest, AQuoteListsQuickAlertOpensOnTheRowsStoredAlertAndReplacesIt) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ASSERT_NE(frame.PageBook().ShownRoot(), nullptr);
    CMyStockView* grid = nullptr;
    // Looks only at the root's two direct children and takes the first quote list; a list nested
    // deeper would not be found.
    for (CTree* node : {frame.PageBook().ShownRoot()->m_pFirstChild.get(), frame.PageBook().ShownRoot()->m_pSecondChild.get()})
        if (node && !grid) grid = dynamic_cast<CMyStockView*>(frame.PageBook().ShownFrame()->ViewOf(node));
    ASSERT_NE(grid, nullptr) << "the start page shows a quote list";
    ASSERT_GE(grid->Rows().size(), 2u);
    const std::string code(TrimRight(grid->Rows()[1]->m_szCode));

    // The row's instrument already has an alert: the dialog opens on it.
    QX_STJUD stored = NewAlertRecord();
    // The threshold is stored twice, as text and as a number, and both must agree: "55" and 55.
    CopyAlertText(stored.code, code);
    CopyAlertText(stored.upText, "55");
    stored.upOn = 1;
    stored.upPrice = 55;
    stored.priceState = kAlertMonitoring;
    ASSERT_EQ(frame.Alerts().List()->SetAlert(stored), 1);

    // The middle of the second row, below the title and the first row. With a title of 20 and rows
    // of 16, y is 20 + 16 + 8 = 44, inside that row's 36 to 52.
    const int y = grid->TitleHeight() + grid->RowHeight() + grid->RowHeight() / 2;
    // The left click highlights the row first, so the menu opened later by the right button has an
    // instrument to act on.
    grid->SendMessage(WM_LBUTTONDOWN, 0, PointAt(20, y));
    grid->SendMessage(WM_LBUTTONUP, 0, PointAt(20, y));
    ASSERT_EQ(grid->HighlightRow(), 1);
    bool offered = false;
    // The answer stands for the person's choice in the popup: the quick alert's id if the menu has
    // it, otherwise 0.
    SetPopupAnswerForTests([&](const Menu& menu) -> uint32_t {
        for (int i = 0; i < menu.ItemCount(); ++i) offered = offered || menu.ItemId(i) == ID_QUICK_ALERT;
        return offered ? ID_QUICK_ALERT : 0;
    });
    std::string shownUp;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* quick = dynamic_cast<CDlgwarnone*>(&window)) {
            // Read before the new text goes in, as this is the proof that the dialog opened on the
            // stored alert.
            shownUp = quick->ItemText(CDlgwarnone::IDC_UP);
            quick->SetItemText(CDlgwarnone::IDC_UP, "66");
        }
        return IDOK;
    });
    grid->SendMessage(WM_RBUTTONDOWN, 0, PointAt(20, y));
    // The text read from the box doubles as the signal that the dialog ran, so an empty box would
    // time out here.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !shownUp.empty(); })) << "the page menu's 闪电预警 opens the dialog";
    SetPopupAnswerForTests(nullptr);
    EXPECT_TRUE(offered) << "the quote list's page menu offers 闪电预警";
    EXPECT_EQ(shownUp, "55");
    // The code identifies an alert, so confirming 66 for the same code overwrites the 55 and the
    // count stays at one.
    ASSERT_EQ(frame.Alerts().List()->m_Alerts.size(), 1u) << "the row's alert is replaced, not added";
    EXPECT_EQ(AlertText(frame.Alerts().List()->m_Alerts[0].code), code);
    EXPECT_EQ(frame.Alerts().List()->m_Alerts[0].upPrice, 66);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
