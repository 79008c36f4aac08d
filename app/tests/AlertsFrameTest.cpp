// The alerts in the running frame: an alert set in the set-up dialog on an
// instrument no page shows fires when the agent sends a crossing trade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "alerts/DlgWarnlist.h"
#include "alerts/DlgWarnone.h"
#include "alerts/DlgWarnset.h"
#include "alerts/ShowHint.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "chart/ChartMessages.h"
#include "chart/DrawGraphView.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "feed/CurrentViewOfCode.h"
#include "platform/Files.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/SoundPlayer.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/LoginPeers.h"

using namespace platform::ui;

namespace {

TEST_F(DevaAppTest, AnAlertSetInTheDialogOnAnInstrumentNoPageShowsFiresOnACrossingTrade) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    CDlgWarnlist* list = frame.AlertList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsVisible()) << "the list is made hidden";
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("00002"), 0);

    frame.SendMessage(WM_COMMAND, CMainFrame::ID_PRICE_ALERT, 0);
    ASSERT_TRUE(list->IsVisible());

    // The user adds 中电控股 (found by its initials) with an up threshold of 10.
    std::vector<std::string> told;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* setup = dynamic_cast<CDlgWarnset*>(&window)) {
            setup->Search("zdkg");
            setup->AddAnchor(setup->m_wndInstruments.GetCurSel());
            setup->SetItemText(CDlgWarnset::IDC_UP, "10");
            return IDOK;
        }
        if (auto* hint = dynamic_cast<CShowHint*>(&window)) told.push_back(hint->m_strMessage);
        return IDOK;
    });
    std::vector<std::string> sounds;
    ScopedSoundRecorder recorder([&](const std::string& path) { sounds.push_back(path); });
    list->SendMessage(WM_COMMAND, CDlgWarnlist::IDC_ADD, 0);
    ASSERT_EQ(list->m_Alerts.size(), 1u);
    EXPECT_EQ(AlertText(list->m_Alerts[0].code), "00002");
    EXPECT_EQ(list->m_Alerts[0].upPrice, 10);
    ASSERT_EQ(list->m_List.GetItemCount(), 1);
    EXPECT_EQ(list->m_List.GetItemText(0, 0), "监控中");
    EXPECT_EQ(g_CurrentViewOfCode.HasQuoteCode("00002"), 1) << "the alert's code is subscribed";

    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                                StuffFrame(TradePacket("00002", {{1, "38500"}, {3, "5"}, {5, "900"}}, "103000", 0x4A)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !told.empty(); })) << TodaysLog();
    EXPECT_NE(told[0].find("商品名称：中电控股"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("价格≥10.0000"), std::string::npos) << told[0];
    ASSERT_TRUE(ProcessEventsUntil([&] { return !sounds.empty(); }));
    EXPECT_EQ(sounds[0], "SOUND\\alert.wav");
    EXPECT_EQ(list->m_Alerts[0].priceState, kAlertOff) << "confirmed: kept with its price group off";
    EXPECT_EQ(list->m_List.GetItemText(0, 0), "") << "the list shows the fired alert";

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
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
    CDrawGraphView* chart = frame.ActiveChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(frame.m_pCurFrame, nullptr);
    const std::optional<Menu> menu = PageContextMenu(6);
    ASSERT_TRUE(menu);
    bool offered = false;
    for (int i = 0; i < menu->ItemCount(); ++i) offered = offered || menu->ItemId(i) == ID_QUICK_ALERT;
    EXPECT_TRUE(offered) << "the chart's page menu offers 闪电预警";

    std::string caption;
    SetModalAnswerForTests([&](Window& window) {
        if (auto* quick = dynamic_cast<CDlgwarnone*>(&window)) {
            caption = quick->Text();
            quick->SetItemText(CDlgwarnone::IDC_UP, "999");
        }
        return IDOK;
    });
    frame.m_pCurFrame->SendMessage(WM_COMMAND, ID_QUICK_ALERT, 0);
    EXPECT_EQ(caption, "腾讯控股闪电预警");
    ASSERT_EQ(frame.AlertList()->m_Alerts.size(), 1u);
    const QX_STJUD& alert = frame.AlertList()->m_Alerts[0];
    EXPECT_EQ(AlertText(alert.code), "00700");
    EXPECT_EQ(alert.upPrice, 999);
    EXPECT_EQ(alert.priceState, kAlertMonitoring);

    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
