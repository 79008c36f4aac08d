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
#include "WebPagesFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "app/NewDlgBar.h"
#include "pages/PageViewType.h"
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
#include "webpanels/DlgZbptHtml.h"
#include "chart/DrawGraphView.h"
#include "pages/RealTimeView.h"

using namespace platform::ui;

namespace {

using namespace web_pages_test;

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
    CCNewHtmlView* view = MembersCommunityPage();
    ASSERT_NE(view, nullptr);
    bool handled = false;
    for (const HttpPeerRequest& request : sites.Requests())
        if (request.path == "/Handler/UserCenterLoginStatus.ashx") {
            handled = true;
            EXPECT_EQ(request.query, "UsercenterId=UC-DEMO&Type=1&returnUrl=" + sites.BaseUrl() +
                                         "/match/list?soureType=tenvar");
        }
    EXPECT_TRUE(handled) << "the page went through the login-status handler";

    // The page's 登录 button, clicked where a person sees it: once the page
    // has painted, since the engine drops a press that comes before.
    auto loginShown = std::make_shared<bool>(false);
    WhenLoginDialogShows([loginShown](CNewLoginDlg& dialog) {
        *loginShown = true;
        dialog.EndDialog(IDCANCEL);
    });
    view->Move(Rect{0, 0, 600, 400});
    ProcessPendingEvents();
    ASSERT_TRUE(platform::web::WaitUntilPagePainted(view->Browser(), kPageWaitMs));
    SendPointer(view->Browser(), WM_MOUSEMOVE, Point{200, 24});
    SendPointer(view->Browser(), WM_LBUTTONDOWN, Point{200, 24});
    SendPointer(view->Browser(), WM_LBUTTONUP, Point{200, 24});
    EXPECT_TRUE(ProcessEventsUntil([&] { return *loginShown; }, kPageWaitMs)) << "window.external.KVLAPI_LOGIN()";
}

TEST_F(WebPagesApp, APaneSwitchedToAListedPageShowsItAndKeepsItWithItsPage) {
    ASSERT_NE(frame->PageBook().ShownFrame(), nullptr);
    ASSERT_EQ(PickInPaneMenu("HTML01"), 33226u) << "the pane's menu offers the web pages";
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
    EXPECT_EQ(reread->m_nPageViewType, PageViewType::WebPage);
    EXPECT_EQ(reread->m_nHtmlIndex, 1);
}

TEST_F(WebPagesApp, APaneSwitchedToThePartnersNewsPageShowsItRestoredOnce) {
    ASSERT_NE(frame->PageBook().ShownFrame(), nullptr);
    ASSERT_EQ(PickInPaneMenu("HTML06"), 33231u);
    CCNewHtmlView* view = ActiveWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PageAddress(), sites.BaseUrl() + "/hcn/02/tenvar_hcn_t_news.shtml");
    // The splash goes once the restored page has loaded.
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->IsBrowserShown(); }, kPageWaitMs));
    EXPECT_TRUE(view->IsNewsPageRestored());
    // The heading and the first item lie in the rearranged head: they read
    // right only once the page is restored.
    const std::string text = TextOnceItShows(view->Browser(), "10:02");
    EXPECT_EQ(text.rfind("火线速递", 0), 0u) << text << TodaysLog();
    EXPECT_NE(text.find("10:02 欧元区制造业指数好于预期"), std::string::npos) << text;
    // The same view sent to the page again shows it as delivered: its
    // items, the head out of order (not the blank page between the loads).
    view->NavigateTheURL(view->PageAddress());
    std::string again;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            again = TextOnceItShows(view->Browser(), "08:10");
            return again.find("08:10 原油库存数据前瞻") != std::string::npos && again.rfind("火线速递", 0) != 0;
        },
        kPageWaitMs))
        << again.substr(0, 200) << "\nat " << view->Browser().Address() << "\n" << TodaysLog();
}

TEST_F(WebPagesApp, TheLiveSectionsRealTimeChartShowsTheNewsStripAlongItsBottom) {
    UserTypeFlag = 1;
    // No control opens the live section: its only one, the dialog bar's 直播 button, is hidden.
    frame->SendMessage(WM_COMMAND, MakeWParam(11003, 0), 0);
    UserTypeFlag = 0;
    ProcessPendingEvents();
    ASSERT_EQ(frame->PageBook().Section(), 15);
    ASSERT_NE(frame->PageBook().ShownRoot(), nullptr);
    auto* page = dynamic_cast<CRealTimeView*>(frame->PageBook().ShownFrame()->ViewOf(frame->PageBook().ShownRoot()));
    ASSERT_NE(page, nullptr);
    CDrawGraphView& chart = *page->Chart();
    auto* strip = dynamic_cast<CDlgZbptHtml*>(chart.NewsStrip());
    ASSERT_NE(strip, nullptr) << "a chart made in the live-trading mode has the strip";
    ASSERT_TRUE(strip->IsVisible());
    const Rect chartArea = chart.ClientRect();
    const Point origin = chart.ClientToScreen(Point{0, 0});
    EXPECT_EQ(strip->WindowRect(),
              Rect::FromSize(0, chartArea.bottom - 135, chartArea.Width(), 135).Offset(origin.x, origin.y));
    // Each side is placed once its restored page has loaded.
    ASSERT_TRUE(ProcessEventsUntil([&] { return strip->IsLeftShown() && strip->IsRightShown(); }, kPageWaitMs));
    const std::string left = TextOnceItShows(strip->Left(), "10:02");
    EXPECT_EQ(left.rfind("火线速递", 0), 0u) << left << TodaysLog();
    EXPECT_NE(left.find("10:02 欧元区制造业指数"), std::string::npos) << left;
    const std::string right = TextOnceItShows(strip->Right(), "美联储官员");
    EXPECT_EQ(right.rfind("要闻", 0), 0u) << right;
    // The tab band over both halves and the dark red divider at the middle.
    const Bitmap shown = RenderClientArea(*strip);
    const int half = strip->ClientRect().Width() / 2;
    EXPECT_EQ(shown.GetPixel(4, 4), Rgb(68, 68, 68));
    EXPECT_EQ(shown.GetPixel(half, 60), Rgb(178, 0, 0));
    EXPECT_EQ(shown.GetPixel(4, 19), Rgb(178, 0, 0)) << "the band's lower edge";
    EXPECT_EQ(strip->Left().WindowRect().bottom, strip->WindowRect().bottom);
}

TEST_F(WebPagesApp, TheHelpMenusCustomerServiceOpensItsWindowOnTheServicePage) {
    ASSERT_EQ(ItemIdByText(frame->MenuBarWindow().GetMenu(), "在线客服"), 33675u);
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "在线客服"));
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
    ASSERT_EQ(ItemIdByText(frame->MenuBarWindow().GetMenu(), "常见问题"), 33773u);
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "常见问题"));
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
