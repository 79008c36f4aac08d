// End to end: the real frame loads the real trading-panel plug-in from its
// install folder, the plug-in logs in to the trading-service peer, hears the
// feed's quotes through the host's link, and a person places an order,
// places a pending order and cancels it; every request the peer saw passed
// its checks (keys, signature, login code, account).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/NewDlgBar.h"
#include "app/PluginHost.h"
#include "common/controls/DlgWarn1.h"
#include "feed/PluginCodeList.h"
#include "feed/PluginQuoteLink.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/ForeignWindowProbe.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "plugin/ui/UIWindowPopupPositionCloseSetting.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"
#include "testing/TradingServicePeer.h"

#include "TradePanelFixture.h"

using namespace platform::ui;
namespace names = plugin::ui::names;

TEST_F(TradePanelTest, TheFrameOpensThePanelWhichTradesAgainstThePeerWithTheFeedsQuotes) {
    LoginReplyContent grants;
    grants.allowedMarkets = {"HKEX", "SHFE"};
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers(grants);

    CTradingServicePeer trading("vorns", kLoginCode, {HongKongStock()});
    ASSERT_TRUE(ConfigureTradingService(trading));

    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();

    // The bar's trading button: the panel opens and its start runs through
    // contest, account, symbols and lists.
    const uint64_t panel = OpenPanelThroughItsStart(frame, trading);
    ASSERT_NE(panel, 0u) << "the panel's start reaches the positions; " << TodaysLog();
    EXPECT_TRUE(ForeignWindowVisible(panel));
    EXPECT_EQ(ForeignItemCount(panel, names::kAccounts), 1);
    EXPECT_EQ(ForeignControlText(panel, names::kAccounts), std::to_string(CTradingServicePeer::kAccount))
        << "the account keeps all its digits";
    EXPECT_EQ(ForeignControlText(panel, names::kSymbols), "00002");

    // The panel asks the host for its codes; the feed's next bid/ask reaches it.
    ASSERT_TRUE(ProcessEventsUntil([] { return PluginCodeList.Contains("00002"); }));
    const std::string askBefore = ForeignControlText(panel, names::kAsk);
    peers->Agent().SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)) +
                               StuffFrame(QuotePricePacket('i', "00002", {{1, "38450"}, {3, "38650"}}, 0x2E)));
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
            const std::string ask = ForeignControlText(panel, names::kAsk);
            return ask != askBefore && std::atof(ask.c_str()) > 0;
        },
        10000))
        << "ask shown: " << ForeignControlText(panel, names::kAsk);

    // A market order of one lot.
    ASSERT_TRUE(TypeIntoForeignControl(panel, names::kMarketLots, "1"));
    TypeIntoForeignControl(panel, names::kMarketTakeProfit, "0");
    TypeIntoForeignControl(panel, names::kMarketStopLoss, "0");
    ASSERT_TRUE(ClickForeignControl(panel, names::kMarketPlace));
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return trading.Positions().size() == 1 && ForeignItemCount(panel, names::kPositions) == 1; }, 10000))
        << "the position is listed after the order";

    // A pending order, shown in the orders list, then cancelled from its menu.
    ASSERT_TRUE(ClickForeignControl(panel, names::kTicketPage1));
    TypeIntoForeignControl(panel, names::kPendingLimit, "4000.00");
    TypeIntoForeignControl(panel, names::kPendingLots, "1");
    TypeIntoForeignControl(panel, names::kPendingTakeProfit, "0");
    TypeIntoForeignControl(panel, names::kPendingStopLoss, "0");
    TypeIntoForeignControl(panel, names::kPendingExpiry, "2030-01-01");
    ASSERT_TRUE(ClickForeignControl(panel, names::kPendingPlace));
    ASSERT_TRUE(ProcessEventsUntil([&] { return trading.Orders().size() == 1; }, 10000));
    ASSERT_TRUE(ClickForeignRow(panel, names::kListHeader, 1)) << "the orders page";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ForeignItemCount(panel, names::kOrders) == 1; }, 10000));
    EXPECT_EQ(ForeignCellText(panel, names::kOrders, 0, 0), "00002");
    WhenTrue([] { return ChooseForeignMenuItem(names::kMenuCancelOrder); }, [] {});
    ASSERT_TRUE(RightClickForeignRow(panel, names::kOrders, 0));
    EXPECT_TRUE(ProcessEventsUntil([&] { return trading.Orders().empty(); }, 10000)) << "the order is cancelled";

    // Half of the position closed from its menu's popup: the service counts hundredths of a lot.
    ASSERT_TRUE(ClickForeignRow(panel, names::kListHeader, 0)) << "the positions page";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ForeignItemCount(panel, names::kPositions) == 1; }, 10000));
    WhenTrue([] { return ChooseForeignMenuItem(names::kMenuClosePosition); }, [] {});
    WhenTrue([] { return ForeignWindowHolding(plugin::ui::kCloseLotsName) != 0; },
             [] {
                 const uint64_t popup = ForeignWindowHolding(plugin::ui::kCloseLotsName);
                 EXPECT_EQ(ForeignControlText(popup, plugin::ui::kCloseLotsName), "1.00");
                 TypeIntoForeignControl(popup, plugin::ui::kCloseLotsName, "0.5");
                 EXPECT_TRUE(ClickForeignControl(popup, plugin::ui::kCloseConfirmName));
             });
    ASSERT_TRUE(RightClickForeignRow(panel, names::kPositions, 0));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Requested(trading, 0x1110); }, 10000)) << "the close is sent";
    for (const TradingRequestRecord& request : trading.Requests()) {
        if (request.type == 0x1110) {
            EXPECT_EQ(request.fields.at("lots"), "50");
        }
    }

    for (const TradingRequestRecord& request : trading.Requests())
        EXPECT_EQ(request.fault, "") << "request " << std::hex << request.type;
    EXPECT_TRUE(Requested(trading, 0x1140) && Requested(trading, 0x1130) && Requested(trading, 0x1120));

    // The panel's own close asks, then the host shrinks it away and closes the plug-in.
    // (The panel takes input again once its last batch is done.)
    ASSERT_TRUE(ProcessEventsUntil([&] { return ClickForeignControl(panel, "closebtn"); }, 10000));
    EXPECT_TRUE(ProcessEventsUntil([] { return !ThePluginHost().HasTable(); }, 10000));
    EXPECT_FALSE(ThePluginQuoteLink().IsOpen());
    EXPECT_NE(std::find(told.begin(), told.end(), "您确定退出交易?"), told.end());

    // The bar's toggle button opens the panel again (the library stays loaded) and closes it.
    ClickBarButton(frame, CNewDlgBar::kTradingPanelButton);
    ASSERT_TRUE(ProcessEventsUntil([] { return Panel() != 0; }, 15000)) << "open again";
    ClickBarButton(frame, CNewDlgBar::kTradingPanelButton);
    EXPECT_TRUE(ProcessEventsUntil([] { return !ThePluginHost().HasTable(); }, 10000)) << "closed again";

    answering = false;
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    app.ExitInstance();
}

// Quitting from the menu (系统设置, 退出, 立即退出) with the panel open ends
// the panel's window and the plug-in, and the terminal's exit runs through.
TEST_F(TradePanelTest, QuittingWithThePanelOpenEndsThePanelAndTheTerminal) {
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers();
    CTradingServicePeer trading("vorns", kLoginCode, {});
    ASSERT_TRUE(ConfigureTradingService(trading));
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    const uint64_t panel = OpenPanelThroughItsStart(frame, trading);
    ASSERT_NE(panel, 0u) << TodaysLog();

    answering = false;
    ProcessPendingEvents();
    SetModalAnswerForTests([](Window&) { return IDOK; });  // the exit dialog's 立即退出
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "系统设置", "退出(&X)"));
    app.ExitInstance();
    EXPECT_FALSE(ThePluginHost().HasTable());
    EXPECT_FALSE(ForeignWindowVisible(panel));
}

// A trading service that stalls on the panel's first call: the bar's button
// shows the panel at once, the frame goes on answering while the reply is
// held, and the panel fills once the reply comes.
TEST_F(TradePanelTest, TheBarButtonShowsThePanelAtOnceAndTheStalledRepliesFillItAsTheyCome) {
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers();
    CTradingServicePeer trading("vorns", kLoginCode, {});
    CDevaApp app;
    ASSERT_NO_FATAL_FAILURE(OpenThePanelOnAStalledService(app, trading));
    bool answered = false;
    PostToUiThread([&] { answered = true; });
    EXPECT_TRUE(ProcessEventsUntil([&] { return answered; })) << "the frame answers while the service stalls";
    EXPECT_TRUE(ForeignWindowVisible(Panel()));
    EXPECT_EQ(ForeignItemCount(Panel(), names::kRaces), 0) << "nothing to show yet";
    EXPECT_EQ(told, std::vector<std::string>{}) << "nothing failed while the reply was held";

    trading.ReleaseReplies();
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return ForeignItemCount(Panel(), names::kAccounts) == 1 && Requested(trading, 0x1080); }, 15000))
        << "the contest's replies fill the panel";
    EXPECT_EQ(told, std::vector<std::string>{});

    Exit(app);
}

// The panel closed by the bar's button while the service stalls: the call
// under way ends with the plug-in, and no failure is told for it.
TEST_F(TradePanelTest, ClosingThePanelWhileTheServiceStallsEndsItsCallWithoutAWord) {
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers();
    CTradingServicePeer trading("vorns", kLoginCode, {});
    CDevaApp app;
    ASSERT_NO_FATAL_FAILURE(OpenThePanelOnAStalledService(app, trading));
    CMainFrame& frame = *app.MainFrame();

    ClickBarButton(frame, CNewDlgBar::kTradingPanelButton);
    ASSERT_TRUE(ProcessEventsUntil([] { return !ThePluginHost().HasTable(); }, 15000));
    ProcessPendingEvents();
    EXPECT_EQ(told, std::vector<std::string>{});
    EXPECT_FALSE(Requested(trading, 0x1040)) << "the batch ended with the plug-in";

    Exit(app);
}

// The guest account has no login code: the rights check refuses first.
TEST_F(TradePanelTest, AGuestWithoutALoginCodeIsRefusedAndNothingIsLoaded) {
    std::unique_ptr<CLoginPeers> peers = StartPeers();
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    std::vector<std::string> prompts;
    CollectPrompts(prompts);
    ClickBarButton(*app.MainFrame(), CTradePanel::ID_TRADE_PANEL);
    EXPECT_EQ(prompts, (std::vector<std::string>{"登录澄岚擂台平台权限不足，请联系管理员！"}));
    EXPECT_FALSE(ThePluginHost().HasTable()) << "no plug-in is loaded for a guest";
    app.OnAppExit();
    app.ExitInstance();
}

TEST_F(TradePanelTest, AMissingLibraryIsToldAndTheTerminalGoesOn) {
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers();
    std::filesystem::remove(install.Path() / "libplugin.so");
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    std::vector<std::string> prompts;
    CollectPrompts(prompts);
    ClickBarButton(*app.MainFrame(), CTradePanel::ID_TRADE_PANEL);
    EXPECT_EQ(prompts, (std::vector<std::string>{"模拟交易插件不能加载，请检查安装目录中的 libplugin.so。"}));
    EXPECT_NE(TodaysLog().find("模拟交易插件不能加载: "), std::string::npos) << "the reason goes to the log";
    EXPECT_TRUE(app.MainFrame()->Exists()) << "the terminal goes on";
    app.OnAppExit();
    app.ExitInstance();
}
