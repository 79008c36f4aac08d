// The web pages of the running terminal as a person meets them: the bar's
// 返回 and the pane's own menu on a web pane, the shipped WEB page, the
// customer-service window's keys, the community page's 登录 at one held
// click, and the terminal's calls offered only to its own service pages,
// one dialog at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "WebPagesFixture.h"
#include "app/WebPanes.h"
#include "pages/PageViewType.h"
#include "lists/MyStockView.h"
#include "platform/IniFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/VirtualKeys.h"
#include "testing/HttpPeer.h"
#include "webpanels/DlgHtmlCS.h"

namespace {

using namespace web_pages_test;

constexpr uint32_t kReturnButton = 33657;

// A person's right click on the page, the menu it shows answered with the
// item of that text; the item's id, 0 when no menu offered it.
uint32_t RightClickPicking(Window& page, Point point, const std::string& text) {
    // The menu's answer and the end of the wait share this variable. FindCommand gives 0 when the
    // item is not in the menu, so a menu without it, or no menu at all, lets the wait run out and
    // the caller gets 0.
    uint32_t picked = 0;
    SetPopupAnswerForTests([&](const Menu& menu) { return picked = FindCommand(menu, text); });
    RightClickAsPerson(page, point);
    ProcessEventsUntil([&] { return picked != 0; });
    // The answer holds references to picked and text, so it has to be withdrawn before this
    // function returns.
    SetPopupAnswerForTests(nullptr);
    // The chosen command gets its events handled here, so callers can look at the changed pane at
    // once.
    ProcessPendingEvents();
    return picked;
}

// Most tests here start from PaneOnListedPage, which picks the page as a person would and leaves
// it at a known size. ASSERT macros need a void function, so the helper notes failures with EXPECT
// or returns null, and the tests assert on the pointer.
class WebPanesPerson : public WebPagesApp {
protected:
    // The page, placed over its pane, has laid itself out anew once a
    // request for its text has come back: the clicks land where they aim.
    static void SettleAfterPlacing(CCNewHtmlView& view) { TextOnceItShows(view.Browser(), ""); }
    // The active pane switched to entry 1 of the web-page list from its menu, shown.
    CCNewHtmlView* PaneOnListedPage() {
        Window* pane = frame->PageBook().ShownFrame()->ViewOf(SearchActive(frame->PageBook().ShownRoot()));
        if (!pane) return nullptr;
        EXPECT_TRUE(RightClickPickingFromMenu(*pane, [](const Menu& menu) { return FindCommand(menu, "HTML01"); }));
        // Switching the page gives the pane another view, so the view is looked up again and the
        // old pane pointer is not used after the menu.
        CCNewHtmlView* view = ActiveWebView();
        if (!view) return nullptr;
        // The fixed size gives the click points a meaning: Point{300, 200} in a later test is the
        // middle of this 600 by 400 page.
        view->Move(Rect{0, 0, 600, 400});
        EXPECT_NE(TextOnceItShows(view->Browser(), "ＶＩＰ尊享").find("ＶＩＰ尊享"), std::string::npos);
        // The text is read from the browser itself and says nothing about the browser being
        // visible, so that is waited for separately. A click needs the visible browser.
        EXPECT_TRUE(ProcessEventsUntil([&] { return view->IsBrowserShown(); }, kPageWaitMs));
        SettleAfterPlacing(*view);
        return view;
    }
};

// The walk is listed page, linked page, back. Getting the first text again shows the browser's
// step back, and the unchanged view pointer shows that the pane was not built anew.
TEST_F(WebPanesPerson, TheBarsReturnOnAWebPaneStepsBackInItsBrowserAndKeepsThePage) {
    CCNewHtmlView* view = PaneOnListedPage();
    ASSERT_NE(view, nullptr);
    // Where the page's link leads.
    view->NavigateTheURL(sites.BaseUrl() + "/html/2");
    // The second page has to have arrived before the button is clicked, otherwise the browser may
    // have nothing to step back from.
    ASSERT_NE(TextOnceItShows(view->Browser(), "我的服务").find("我的服务"), std::string::npos);

    ClickBarButton(*frame, kReturnButton);
    EXPECT_EQ(ActiveWebView(), view) << "the page is not rebuilt from its history";
    EXPECT_NE(TextOnceItShows(view->Browser(), "ＶＩＰ尊享").find("ＶＩＰ尊享"), std::string::npos)
        << "the browser went back to the page before the link";
}

TEST_F(WebPanesPerson, TheWebPanesOwnMenuTurnsItBackIntoAQuoteList) {
    CCNewHtmlView* view = PaneOnListedPage();
    ASSERT_NE(view, nullptr);
    // The id only tells that the item was offered. RightClickPicking has also run the command by
    // now, and the checks below look at what it did.
    ASSERT_EQ(RightClickPicking(view->Browser(), Point{300, 200}, "返    回"), CCNewHtmlView::kReturnCommand)
        << "a right click in the page shows the pane's menu";
    CTree* active = SearchActive(frame->PageBook().ShownRoot());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_nPageViewType, PageViewType::QuoteList);
    EXPECT_EQ(active->m_TitleList.size(), 17u) << "the list shows the usual columns";
    // The type and the columns above belong to the tree node. This checks that the window shown
    // for the node was replaced too.
    EXPECT_NE(dynamic_cast<CMyStockView*>(frame->PageBook().ShownFrame()->ViewOf(active)), nullptr);
}

TEST_F(WebPanesPerson, TheShippedWebPageOpenedThroughCtrlOShowsTheWebSectionsPage) {
    auto* view = dynamic_cast<CCNewHtmlView*>(OpenShippedPageView(*frame, "WEB"));
    ASSERT_NE(view, nullptr);
    // Loading may already be over when the opener returns, so either state counts.
    EXPECT_TRUE(view->IsLoading() || view->IsBrowserShown()) << "a page is asked for";
    // The wait is for the heading, while the check looks for a row of the calendar, so a page with
    // its heading alone would not pass.
    EXPECT_NE(TextOnceItShows(view->Browser(), "财经日历").find("美国 非农就业人数"), std::string::npos);
    EXPECT_TRUE(ProcessEventsUntil([&] { return view->IsBrowserShown(); }, kPageWaitMs)) << "the splash goes";
}

TEST_F(WebPanesPerson, TheCustomerServiceWindowTakesTheKeysClosesOnEscapeAndOpensOnce) {
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "在线客服"));
    ProcessPendingEvents();
    auto* dialog = OpenWindowOf<CDlgHtmlCS>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(TextOnceItShows(dialog->Browser(), "在线客服").find("客服人员在线"), std::string::npos);
    Window* focus = Window::FocusedWindow();
    EXPECT_TRUE(focus == &dialog->Browser()) << "the window opens with the focus in its page";

    // The count and the pointer are both needed below: one window alone could also be a new one
    // opened after the first was closed.
    ASSERT_TRUE(ChooseMenuBarItem(frame->MenuBarWindow(), "帮助", "在线客服"));
    ProcessPendingEvents();
    EXPECT_EQ(OpenWindowsOf<CDlgHtmlCS>(), 1) << "a second open brings the first forward";
    EXPECT_EQ(OpenWindowOf<CDlgHtmlCS>(), dialog);

    // Choosing from the menu bar may have moved the focus, and the key goes to whatever window has
    // it, so the page gets it back first.
    dialog->Browser().SetFocus();
    ASSERT_TRUE(PressKeyWhereFocused(VK_ESCAPE));
    EXPECT_TRUE(ProcessEventsUntil([] { return OpenWindowsOf<CDlgHtmlCS>() == 0; })) << "Escape closes it";
}

TEST_F(WebPanesPerson, TheCommunityPagesLoginOpensTheLoginDialogAtOneHeldClick) {
    CCNewHtmlView* view = MembersCommunityPage();
    ASSERT_NE(view, nullptr);
    // The click below aims at a point of the page laid out at this size, so the order is move,
    // wait until shown, settle, click.
    view->Move(Rect{0, 0, 600, 400});
    ASSERT_TRUE(ProcessEventsUntil([&] { return view->IsBrowserShown(); }, kPageWaitMs));
    SettleAfterPlacing(*view);
    int shown = 0;
    // The dialog is ended as soon as it shows, which lets the code that opened it go on, and the
    // counter records that it came.
    WhenLoginDialogShows([&](CNewLoginDlg& dialog) {
        ++shown;
        dialog.EndDialog(IDCANCEL);
    });
    ClickAsPerson(view->Browser(), Point{200, 24});
    EXPECT_TRUE(ProcessEventsUntil([&] { return shown == 1; }, kPageWaitMs)) << "one click, one dialog";
}

// A page of its own site that calls the login five times, one call a fifth
// of a second, and reports each call back to its site.
class CallingPageSite {
public:
    // One handler serves two kinds of request: /called adds to the count and gets an empty 204,
    // any other path gets the calling page.
    CallingPageSite()
        : http([this](const HttpPeerRequest& request) {
              HttpPeerResponse response;
              if (request.path == "/called") {
                  ++calls;
                  response.status = 204;
                  return response;
              }
              response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
              // The page first writes the type of the login call as its text. The timer then
              // raises n before testing it, so it calls at n = 1 to 5 and stops itself at 6. The
              // catch lets the report go out even when the call does not exist, so calls counts
              // attempts, not successes. The number in the query keeps the addresses different, so
              // a cached answer cannot replace a request.
              response.body =
                  "<body><p id=\"seen\">seen</p><script>"
                  "document.getElementById('seen').textContent = 'external ' + typeof window.external.KVLAPI_LOGIN;"
                  "var n = 0; var timer = setInterval(function () {"
                  "  if (++n > 5) { clearInterval(timer); return; }"
                  "  try { window.external.KVLAPI_LOGIN(); } catch (e) {}"
                  "  new Image().src = '/called?' + n;"
                  "}, 200);</script></body>";
              return response;
          }) {}
    bool Start() { return http.Start(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(http.Port()); }

    // The handler may run on another thread than the test that polls the count, hence the atomic.
    // It is declared before http, so it exists before the server and outlives it.
    std::atomic<int> calls{0};
    CHttpPeer http;
};

TEST_F(WebPanesPerson, APageOfAHostNoSettingNamesIsOfferedNoCallsAndOpensNoDialog) {
    CCNewHtmlView* view = PaneOnListedPage();
    ASSERT_NE(view, nullptr);
    CallingPageSite hostile;
    ASSERT_TRUE(hostile.Start());
    int shown = 0;
    // A dialog that did open would be counted and cancelled here instead of holding up the test.
    SetModalAnswerForTests([&](Window& window) {
        if (dynamic_cast<CNewLoginDlg*>(&window)) ++shown;
        return IDCANCEL;
    });
    // As a link of a listed page leads there.
    view->NavigateTheURL("http://" + hostile.Host() + "/page");
    EXPECT_EQ(TextOnceItShows(view->Browser(), "external"), "external undefined");
    // Zero dialogs means something only after all five attempts, so the test waits for their
    // reports and then handles what is still queued.
    ASSERT_TRUE(ProcessEventsUntil([&] { return hostile.calls == 5; }, kPageWaitMs));
    ProcessPendingEvents();
    SetModalAnswerForTests(nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(OpenWindowsOf<CNewLoginDlg>(), 0);
}

TEST_F(WebPanesPerson, AServicePageCallingAgainWhileItsDialogRunsOpensNoSecond) {
    CCNewHtmlView* view = PaneOnListedPage();
    ASSERT_NE(view, nullptr);
    CallingPageSite service;
    ASSERT_TRUE(service.Start());
    // The same kind of site as in the test before, but its host and port now stand in the
    // settings. They have to be written before the page is opened.
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "WEB SITES", "Community", service.Host()));
    int most = 0;
    // This runs while the first dialog is open: it waits for the remaining calls, counts the login
    // dialogs, and then ends them all, so that a surplus one could not keep the test waiting.
    WhenLoginDialogShows([&](CNewLoginDlg& dialog) {
        // The page goes on calling while the dialog runs.
        ProcessEventsUntil([&] { return service.calls == 5; }, kPageWaitMs);
        ProcessPendingEvents();
        most = OpenWindowsOf<CNewLoginDlg>();
        SetModalAnswerForTests([](Window&) { return IDCANCEL; });
        for (Window* window : WindowRegistry::Instance().Windows())
            if (auto* each = dynamic_cast<CNewLoginDlg*>(window); each && each->Exists()) each->EndDialog(IDCANCEL);
    });
    view->NavigateTheURL("http://" + service.Host() + "/page");
    EXPECT_EQ(TextOnceItShows(view->Browser(), "external"), "external function");
    // most leaves 0 when the handler has done its count, so this also waits for the handler.
    ASSERT_TRUE(ProcessEventsUntil([&] { return most > 0; }, kPageWaitMs));
    EXPECT_EQ(most, 1) << "the calls made while it ran brought it forward";
    SetModalAnswerForTests(nullptr);
}

TEST_F(WebPagesApp, OnlyAddressesOnTheHostsOfTheSettingsAreServiceAddresses) {
    ASSERT_TRUE(platform::ProfileWriteString("server.ini", "WEB SITES", "Bare", "svc.example.com"));
    const struct {
        std::string address;
        bool service;
    } cases[] = {
        {sites.BaseUrl() + "/match/list", true},
        {"HTTP://" + sites.Host() + "/x", true},
        {"http://user@" + sites.Host() + "/x", true},
        {"http://127.0.0.1:1/x", false},
        {"http://svc.example.com/a", true},
        {"http://svc.example.com:8080/a", false},
        {"http://svc.example.com.evil.net/", false},
        {"file:///" + sites.Host(), false},
        {"javascript:" + sites.BaseUrl(), false},
        {"", false},
    };
    // The brackets keep the empty address visible in a failure message.
    for (const auto& c : cases) EXPECT_EQ(IsConfiguredServiceAddress(c.address), c.service) << "[" << c.address << "]";
}

}  // namespace
