// The web pages inside the running terminal against the local web sites:
// the web section's pages from the bar's buttons, a pane switched to a page
// of the web-page list and kept with its page, the customer-service window,
// and a page's call into the terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/NewDlgBar.h"
#include "news/NewsWebShow.h"
#include "pages/ChildFrame.h"
#include "pages/PageTemplate.h"
#include "pages/Tree.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/web/WebTestSupport.h"
#include "testing/WebSitesPeer.h"
#include "webpanels/CNewHtmlView.h"
#include "webpanels/DlgHtmlCS.h"

using namespace platform::ui;

namespace {

constexpr uint32_t kCalendarButton = 11004;
constexpr uint32_t kMatchListButton = 1517;
constexpr int kPageWaitMs = 30000;

std::string TextOnceItShows(platform::web::WebBrowser& browser, const std::string& expected) {
    return platform::web::PlainTextOnceItShows(browser, expected, kPageWaitMs);
}

// The id of the item of that text in the menu or its submenus; 0 for none.
uint32_t ItemIdByText(const Menu& menu, const std::string& text) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (const Menu* sub = menu.SubMenu(i)) {
            if (const uint32_t id = ItemIdByText(*sub, text)) return id;
        } else if (menu.ItemText(i) == text) {
            return menu.ItemId(i);
        }
    }
    return 0;
}

// A guest's terminal with the web sites on the loopback, named in the
// settings as the demo provider names them.
class WebPagesApp : public DevaAppTest {
protected:
    void SetUp() override {
        DevaAppTest::SetUp();
        ASSERT_TRUE(sites.Start());
        sites.WriteSettings("server.ini", ".\\menu.ini");
        peers = StartPeers({"HKEX", "SHSE"});
        BeforeStart();
        WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
        app = std::make_unique<CDevaApp>();
        ASSERT_TRUE(app->InitInstance("deva")) << TodaysLog();
        frame = app->MainFrame();
        ProcessPendingEvents();
    }
    void TearDown() override {
        if (app) {
            SetModalAnswerForTests([](Window&) { return IDOK; });
            app->OnAppExit();
            EXPECT_EQ(app->ExitInstance(), 0);
            app.reset();
        }
        DevaAppTest::TearDown();
    }
    virtual void BeforeStart() {}
    CCNewHtmlView* ActiveWebView() const {
        CTree* active = frame->PageBook().ShownRoot() ? SearchActive(frame->PageBook().ShownRoot()) : nullptr;
        return active && frame->PageBook().ShownFrame() ? dynamic_cast<CCNewHtmlView*>(frame->PageBook().ShownFrame()->ViewOf(active))
                                            : nullptr;
    }

    CWebSitesPeer sites;
    std::unique_ptr<CLoginPeers> peers;
    std::unique_ptr<CDevaApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(WebPagesApp, TheCalendarButtonOpensTheWebSectionOnThePartnersCalendarPage) {
    ClickBarButton(*frame, kCalendarButton);
    EXPECT_EQ(frame->PageBook().Section(), 7);
    CCNewHtmlView* view = ActiveWebView();
    ASSERT_NE(view, nullptr) << "the web section's page is one web pane";
    EXPECT_EQ(view->CurrentAddress(), sites.BaseUrl() + "/tenvar_cms/hcn/tenvar_hcn_calendar.shtml");
    EXPECT_NE(TextOnceItShows(view->Browser(), "财经日历").find("美国 非农就业人数"), std::string::npos);
    EXPECT_TRUE(view->IsBrowserShown()) << "the loaded page replaces the splash";
}

TEST_F(WebPagesApp, ACommunityButtonLogsInWithTheAccountsIdAndThePagesLoginButtonOpensTheLoginDialog) {
    g_LoginIdentity.SetUserCenterId("UC-DEMO");
    g_bGuestLogin = 0;
    ClickBarButton(*frame, kMatchListButton);
    CCNewHtmlView* view = ActiveWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(TextOnceItShows(view->Browser(), "点评").find("点评"), std::string::npos);
    bool handled = false;
    for (const HttpPeerRequest& request : sites.Requests())
        if (request.path == "/Handler/UserCenterLoginStatus.ashx") {
            handled = true;
            EXPECT_EQ(request.query, "UsercenterId=UC-DEMO&Type=1&returnUrl=" + sites.BaseUrl() +
                                         "/match/list?soureType=tenvar");
        }
    EXPECT_TRUE(handled) << "the page went through the login-status handler";

    // The page's 登录 button, clicked where a person sees it.
    bool loginShown = false;
    WhenLoginDialogShows([&](CNewLoginDlg& dialog) {
        loginShown = true;
        dialog.EndDialog(IDCANCEL);
    });
    view->Move(Rect{0, 0, 600, 400});
    ProcessPendingEvents();
    SendPointer(view->Browser(), WM_MOUSEMOVE, Point{200, 24});
    SendPointer(view->Browser(), WM_LBUTTONDOWN, Point{200, 24});
    SendPointer(view->Browser(), WM_LBUTTONUP, Point{200, 24});
    EXPECT_TRUE(ProcessEventsUntil([&] { return loginShown; }, kPageWaitMs)) << "window.external.KVLAPI_LOGIN()";
}

TEST_F(WebPagesApp, APaneSwitchedToAListedPageShowsItAndKeepsItWithItsPage) {
    // The first pane's page menu, as a person right-clicks it.
    ASSERT_NE(frame->PageBook().ShownFrame(), nullptr);
    CTree* active = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    Window* pane = frame->PageBook().ShownFrame()->ViewOf(active);
    ASSERT_NE(pane, nullptr);
    uint32_t offered = 0;
    SetPopupAnswerForTests([&](const Menu& menu) { return offered = ItemIdByText(menu, "HTML01"); });
    pane->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(30, 60));
    pane->SendMessage(WM_RBUTTONUP, 0, MakeLParam(30, 60));
    ProcessPendingEvents();
    SetPopupAnswerForTests(nullptr);
    ASSERT_EQ(offered, 33226u) << "the pane's menu offers the web pages";
    CCNewHtmlView* view = ActiveWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PageIndex(), 1);
    EXPECT_EQ(view->PageAddress(), sites.BaseUrl() + "/html/1");
    EXPECT_NE(TextOnceItShows(view->Browser(), "ＶＩＰ尊享").find("ＶＩＰ尊享"), std::string::npos);

    // The page saved and read again has the web pane on the same entry.
    frame->PageBook().ShownFrame()->UpdateRectInfo();
    const auto image = SavePageTemplate(*frame->PageBook().ShownRoot(), {});
    ASSERT_TRUE(image);
    const auto again = RestorePageContent(*image, TemplateVersion(*image), ProgramReadContext());
    ASSERT_TRUE(again);
    const CTree* reread = SearchActive(again.get());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->m_nPageViewType, 12);
    EXPECT_EQ(reread->m_nHtmlIndex, 1);
}

TEST_F(WebPagesApp, TheHelpMenusCustomerServiceOpensItsWindowOnTheServicePage) {
    const uint32_t id = ItemIdByText(frame->MenuBarWindow().GetMenu(), "在线客服");
    ASSERT_EQ(id, 33675u);
    frame->SendMessage(WM_COMMAND, id, 0);
    ProcessPendingEvents();
    CDlgHtmlCS* dialog = nullptr;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* each = dynamic_cast<CDlgHtmlCS*>(window); each && each->Exists()) dialog = each;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(), "在线客服");
    EXPECT_EQ(dialog->URL(), sites.BaseUrl() + "/online_service");
    EXPECT_NE(TextOnceItShows(dialog->Browser(), "在线客服").find("客服人员在线"), std::string::npos);
    dialog->Destroy();
    ProcessPendingEvents();
}

// The start's first page saved with one web pane on entry 2 of the list.
class SavedWebPaneApp : public WebPagesApp {
protected:
    void BeforeStart() override {
        const std::optional<std::string> shipped = platform::ReadWholeFile("TPT\\DEFAULT_TPT\\WEB.TPT");
        ASSERT_TRUE(shipped);
        const auto page = RestorePageContent(*shipped, TemplateVersion(*shipped), ProgramReadContext());
        ASSERT_TRUE(page);
        SearchActive(page.get())->m_nHtmlIndex = 2;
        const auto image = SavePageTemplate(*page, {});
        ASSERT_TRUE(image);
        for (const char* file : {"TPT\\DEFAULT\\MAIN.TPT", "TPT\\DEFAULT_TPT\\MAIN.TPT"})
            ASSERT_TRUE(platform::WriteWholeFile(file, *image));
    }
};

TEST_F(SavedWebPaneApp, AWebPaneSavedInAStartPageShowsItsPageAtTheStart) {
    CCNewHtmlView* view = ActiveWebView();
    ASSERT_NE(view, nullptr) << "the saved pane is a web pane again";
    EXPECT_EQ(view->PageAddress(), sites.BaseUrl() + "/html/2");
    EXPECT_NE(TextOnceItShows(view->Browser(), "我的服务").find("我的服务"), std::string::npos);
}

TEST_F(WebPagesApp, AnAccountPageThatDoesNotLoadSaysSoInItsWindow) {
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "PASSWD SERVER", "AccountWebHost", "127.0.0.1:1"));
    const uint32_t id = ItemIdByText(frame->MenuBarWindow().GetMenu(), "常见问题");
    ASSERT_EQ(id, 33773u);
    frame->SendMessage(WM_COMMAND, id, 0);
    CNewsWebShow* window = nullptr;
    for (Window* each : WindowRegistry::Instance().Windows())
        if (auto* page = dynamic_cast<CNewsWebShow*>(each); page && page->Exists()) window = page;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->State() != CNewsWebShow::PageState::Loading; }, kPageWaitMs));
    EXPECT_EQ(window->State(), CNewsWebShow::PageState::Failed);
    EXPECT_EQ(window->PageText(), "网页打开失败:http://127.0.0.1:1/pc_faq");
    window->Destroy();
    ProcessPendingEvents();
}

}  // namespace
