#pragma once
// A guest's terminal with the web sites on the loopback, and what a person
// finds in it: the active web pane, the pane's own menu, the windows open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BarButtonClick.h"
#include "DevaAppFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "app/MainFrame.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/web/WebTestSupport.h"
#include "testing/WebSitesPeer.h"
#include "webpanels/CNewHtmlView.h"

namespace web_pages_test {

using namespace platform::ui;

constexpr uint32_t kCalendarButton = 11004;
constexpr uint32_t kMatchListButton = 1517;
constexpr int kPageWaitMs = 30000;

inline std::string TextOnceItShows(platform::web::WebBrowser& browser, const std::string& expected) {
    return platform::web::PlainTextOnceItShows(browser, expected, kPageWaitMs);
}

// The id of the item of that text in the menu or its submenus; 0 for none.
inline uint32_t ItemIdByText(const Menu& menu, const std::string& text) {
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
    // The active pane's page menu, as a person right-clicks it, answered
    // with the item of that text; the item's id, 0 when it was not offered.
    uint32_t PickInPaneMenu(const std::string& text) {
        CTree* active = SearchActive(frame->PageBook().ShownRoot());
        Window* pane = active ? frame->PageBook().ShownFrame()->ViewOf(active) : nullptr;
        if (!pane) return 0;
        uint32_t offered = 0;
        SetPopupAnswerForTests([&](const Menu& menu) { return offered = ItemIdByText(menu, text); });
        pane->SendMessage(WM_RBUTTONDOWN, 0, MakeLParam(30, 60));
        pane->SendMessage(WM_RBUTTONUP, 0, MakeLParam(30, 60));
        ProcessPendingEvents();
        SetPopupAnswerForTests(nullptr);
        return offered;
    }
    // The community's 点评 page from the bar's button, for a member of the
    // account service; null when no web pane shows it.
    CCNewHtmlView* MembersCommunityPage() {
        g_LoginIdentity.SetUserCenterId("UC-DEMO");
        g_bGuestLogin = 0;
        ClickBarButton(*frame, kMatchListButton);
        CCNewHtmlView* view = ActiveWebView();
        if (view) EXPECT_NE(TextOnceItShows(view->Browser(), "点评").find("点评"), std::string::npos);
        return view;
    }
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

// The one open window of that class, or null.
template <typename T>
T* OpenWindowOf() {
    T* found = nullptr;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* each = dynamic_cast<T*>(window); each && each->Exists()) found = each;
    return found;
}

template <typename T>
int OpenWindowsOf() {
    int count = 0;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* each = dynamic_cast<T*>(window); each && each->Exists()) ++count;
    return count;
}

}  // namespace web_pages_test
