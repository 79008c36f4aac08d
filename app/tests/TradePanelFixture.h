#pragma once
// The trading-panel plug-in's terminal: the real frame with the plug-in's
// library, skin and configuration in its install folder, the trader's login
// peers and the trading-service peer; the panel opened from the bar.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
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
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/ForeignWindowProbe.h"
#include "testing/TradingServicePeer.h"

inline constexpr int64_t kLoginCode = 8800000123LL;  // above 2^32

class TradePanelTest : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        // The plug-in finds its folder (configuration, skin) as the host's
        // working directory, which is the install folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(install.Path());
        std::filesystem::copy(ShippedInstallFolder() / "skin", install.Path() / "skin",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(DEVA_PLUGIN_LIBRARY, install.Path() / "libplugin.so");
    }
    void TearDown() override {
        answering = false;
        platform::ui::ProcessPendingEvents();
        std::filesystem::current_path(previousFolder);
        DevaAppTest::TearDown();
    }
    // Answers every message box as it comes up, yes where it asks.
    virtual void AnswerMessageBoxes() {
        if (!answering) return;
        const std::string text = platform::ui::AnswerForeignMessageBox(true);
        if (!text.empty()) told.push_back(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        platform::ui::PostToUiThread([this] { AnswerMessageBoxes(); });
    }
    // The login's peers with an account that has a login code, and the login dialog answered with it.
    std::unique_ptr<CLoginPeers> StartTraderPeers(LoginReplyContent grants = {}) {
        PeerAccount trader;
        trader.loginName = "trader";
        trader.password = "trade123";
        trader.usercenterid = "UC-TRADER";
        trader.loginCode = std::to_string(kLoginCode);
        std::vector<PeerAccount> accounts = DemoAccounts(install.Path());
        accounts.push_back(trader);
        auto peers = std::make_unique<CLoginPeers>(install.Path(), grants, accounts);
        EXPECT_TRUE(peers->Start());
        peers->WriteServerIni();
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        WhenLoginDialogShows([](CNewLoginDlg& dialog) {
            dialog.SetItemText(CNewLoginDlg::kAccountEdit, "trader");
            dialog.SetItemText(CNewLoginDlg::kPasswordEdit, "trade123");
            dialog.OnConfirm();
        });
        return peers;
    }
    // A Hong Kong stock of the shipped code books, traded under its own code.
    static TradingSymbol HongKongStock() {
        TradingSymbol stock;
        stock.mtName = "00002";
        stock.currencyName = platform::GbkToUtf8("中电控股");
        stock.showcode = "00002";
        stock.currencyCode = 1001;
        stock.itemflag = 2;
        stock.showNum = 2;
        stock.points = 0.01;
        stock.contractSize = 100;
        stock.bid = 38.40;
        stock.ask = 38.50;
        return stock;
    }
    // The texts of the terminal's message boxes from now on.
    static void CollectPrompts(std::vector<std::string>& prompts) {
        platform::ui::SetModalAnswerForTests([&prompts](platform::ui::Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) prompts.push_back(box->m_strMessage);
            return platform::ui::IDOK;
        });
    }
    // The trading service started and named in the plug-in's configuration.
    static bool ConfigureTradingService(CTradingServicePeer& trading) {
        if (!trading.Start()) return false;
        return platform::WriteWholeFile(platform::InstallPath("PluginBusiness.xml").string(), trading.Configuration());
    }
    // The frame's trading command, and the panel's start through contest,
    // account, symbols and lists up to the positions; the panel's window, 0
    // when it did not get there.
    uint64_t OpenPanelThroughItsStart(CMainFrame& frame, const CTradingServicePeer& trading) {
        AnswerMessageBoxes();
        ClickBarButton(frame, CTradePanel::ID_TRADE_PANEL);
        if (!platform::ui::ProcessEventsUntil([&] { return Panel() != 0 && Requested(trading, 0x1080); }, 15000)) return 0;
        return Panel();
    }
    static uint64_t Panel() { return ThePluginHost().PanelWindow(); }
    // The trader's terminal, the service holding its reply to the contest
    // list, and the panel opened by the bar's button up to that call.
    void OpenThePanelOnAStalledService(CDevaApp& app, CTradingServicePeer& trading) {
        ASSERT_TRUE(trading.Start());
        platform::WriteWholeFile(platform::InstallPath("PluginBusiness.xml").string(), trading.Configuration());
        trading.HoldReplies(0x1030);
        ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
        AnswerMessageBoxes();
        ClickBarButton(*app.MainFrame(), CNewDlgBar::kTradingPanelButton);
        ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] { return Panel() != 0 && Requested(trading, 0x1030); }, 15000))
            << TodaysLog();
    }
    void Exit(CDevaApp& app) {
        answering = false;
        platform::ui::ProcessPendingEvents();
        platform::ui::SetModalAnswerForTests([](platform::ui::Window&) { return platform::ui::IDOK; });
        app.OnAppExit();
        app.ExitInstance();
    }
    static bool Requested(const CTradingServicePeer& peer, int type) {
        for (const TradingRequestRecord& request : peer.Requests())
            if (request.type == type) return true;
        return false;
    }

    std::filesystem::path previousFolder;
    std::atomic<bool> answering{true};
    std::vector<std::string> told;
};
