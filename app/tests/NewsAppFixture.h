#pragma once
// The terminal of a guest login against the demo's news: its history titles
// on the history server and their articles on the news server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevaAppFixture.h"
#include "DialogButtonClick.h"
#include "PageMenuPick.h"
#include "account/LoginSettings.h"
#include "app/DevaApp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "app/MainFrame.h"
#include "pages/PageViewType.h"
#include "feed/FeedFlags.h"
#include "market/NewsTitleStore.h"
#include "news/NewsCategoryTable.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/HistoryServerPeer.h"
#include "testing/LoginPeers.h"
#include "testing/NewsFilePeer.h"
#include "testing/demo/DemoMarket.h"
#include "testing/demo/DemoNews.h"

using namespace platform::ui;

inline constexpr uint32_t ID_CHANGE_INTO_NEWS = 32883;

// The sub-category item of this text under the big category of that text.
inline TreeItem SubItem(const TreeCtrl& tree, const std::string& big, const std::string& sub) {
    for (TreeItem item = tree.GetRootItem(0); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) != big) continue;
        for (int i = 0; i < tree.GetChildCount(item); ++i)
            if (tree.GetItemText(tree.GetChildItem(item, i)) == sub) return tree.GetChildItem(item, i);
    }
    return nullptr;
}

// The downloads through the HTTP proxy at the loopback port, asked without
// a user first; the settings they replace.
inline LoginSettingsRecord UseHttpProxy(int port) {
    const LoginSettingsRecord saved = LoginSettings;
    LoginSettings.useHttpProxy = 1;
    LoginSettings.httpProxyAddress = "127.0.0.1";
    LoginSettings.httpProxyPort = port;
    LoginSettings.httpProxyAuth = 0;
    return saved;
}

// The demo's history titles on the history server, their articles on the
// news server, and the terminal logged in as the guest.
class NewsViewApp : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        std::filesystem::copy_file(ShippedInstallFolder() / "HTML.txt", install.Path() / "HTML.txt");
        g_bNewsLoaded = false;
        g_bStoreLoaded = false;
        const platform::LocalTime now = platform::NowLocal();
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", now.year, now.month, now.day);
        clock = DemoClock{date, now.hour * 60 + now.minute, now.second};
        std::vector<NEWS_TITLE> records;
        ASSERT_TRUE(news.Start());
        for (const DemoNewsItem& item : DemoHistoryNews(clock)) {
            ServeDemoArticle(news, item);
            records.push_back(DemoNewsRecord(item));
        }
        history.SetNewsTitles(records);
        ASSERT_TRUE(history.Start());
    }
    void TearDown() override {
        if (app) {
            SetModalAnswerForTests([](Window&) { return IDOK; });
            app->OnAppExit();
            app->ExitInstance();
            app.reset();
        }
        history.Stop();
        DevaAppTest::TearDown();
    }
    void StartApp() {
        peers = StartPeers({"HKEX", "SHSE"});
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", history.Entry());
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", news.Entry());
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([] { return HistoryTitleStore().TitleCount() == 20; }, 10000)) << TodaysLog();
    }
    // "资讯", then "新闻资讯", as a user picks it.
    CNewsView* OpenNewsFromTheMenu() {
        const Menu& bar = frame->MenuBarWindow().GetMenu();
        const Menu* information = bar.SubMenu(CChildFrame::FindMenuItem(bar, "资讯"));
        if (!information) return nullptr;
        const int item = CChildFrame::FindMenuItem(*information, "新闻资讯");
        if (item < 0 || information->ItemId(item) != ID_CHANGE_INTO_NEWS) return nullptr;
        if (!ChooseMenuBarItem(frame->MenuBarWindow(), "资讯", "新闻资讯")) return nullptr;
        ProcessPendingEvents();
        CTree* active = SearchActive(frame->PageBook().ShownRoot());
        if (!active || active->m_nPageViewType != PageViewType::News) return nullptr;
        return dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ViewOf(active));
    }
    // The guest's terminal with the active pane turned into the news view,
    // where most cases start; false when the view did not open.
    bool StartOnTheNewsView() {
        StartApp();
        if (HasFatalFailure()) return false;
        newsView = OpenNewsFromTheMenu();
        newsNode = newsView ? SearchActive(frame->PageBook().ShownRoot()) : nullptr;
        return newsView && newsNode;
    }
    void ClickNewsTab(int tab, uint32_t message) { ClickTab(newsView->TabStrip(), tab, message); }
    // A press of this mouse message on a tab of the strip.
    static void ClickTab(CNew_Tab& strip, int tab, uint32_t message) {
        const Rect rect = strip.ItemRect(tab);
        strip.SendMessage(message, 0, MakeLParam(rect.left + 2, rect.top + 2));
    }
    // A left click on a title row, then Enter.
    static void OpenInPlace(CNewsView& view, int row) {
        const int y = view.ListTop() + (row - view.TopRow()) * view.RowHeight() + view.RowHeight() / 2;
        view.SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
        view.SendMessage(WM_LBUTTONUP, 0, MakeLParam(40, y));
        view.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    }
    int TickerLinesWith(const std::string& text) {
        const auto& lines = frame->Tickers().HeadlineTicker().TickerLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void SendLiveTitle(const DemoNewsItem& item) {
        CDemoMarket market({}, 1);
        peers->Agent().SendToClient(market.NewsTitleFrames(1, item.id, item.category, item.classKey, item.title));
    }
    // The feed sends the title again; false when the frame took no notice of it.
    bool RepeatLiveTitle(const DemoNewsItem& item) {
        const int notices = frame->Document()->NewsAppendCount();
        SendLiveTitle(item);
        return ProcessEventsUntil([&] { return frame->Document()->NewsAppendCount() > notices; }, 10000);
    }
    // The entries of a title list that are of this id.
    template <class Entries>
    static long EntriesWithId(const Entries& entries, const std::string& id) {
        return std::count_if(entries.begin(), entries.end(),
                             [&](const std::string& entry) { return entry.compare(0, 17, id) == 0; });
    }

    DemoClock clock;
    CHistoryServerPeer history;
    CNewsFilePeer news;
    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
    CNewsView* newsView = nullptr;  // Not owned: the page's.
    CTree* newsNode = nullptr;      // Not owned: the page's.
};
