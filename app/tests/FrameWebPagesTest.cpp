// The frame's web-page commands through the running terminal: the
// community pages' checks and addresses, the account-service and business
// pages in their web windows, and the pages handed to the desktop.
#include <gtest/gtest.h>

#include "DevaAppFixture.h"
#include "FrameFixture.h"
#include "account/LoginState.h"
#include "account/NewLoginDlg.h"
#include "app/DevaApp.h"
#include "PromptRecorder.h"
#include "platform/IniFile.h"
#include "platform/ui/ShellOpen.h"
#include "BarButtonClick.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/WindowRegistry.h"

using namespace platform::ui;

namespace {

// Collects the web windows from the registry of all windows, leaving out those whose window is
// already gone. The pointers are not owned and are valid just for the moment, so callers ask again
// after closing windows or running events.
std::vector<CNewsWebShow*> WebPageWindowsOpen() {
    std::vector<CNewsWebShow*> windows;
    for (Window* window : WindowRegistry::Instance().Windows())
        if (auto* page = dynamic_cast<CNewsWebShow*>(window); page && page->Exists()) windows.push_back(page);
    return windows;
}

// Walks the list built beforehand and not the registry, so destroying a window cannot disturb the
// loop. The events run afterwards let the closing finish before the next count.
void CloseWebWindows() {
    for (CNewsWebShow* window : WebPageWindowsOpen()) window->Destroy();
    ProcessPendingEvents();
}

}  // namespace

// Needs no running terminal, as the address is built from its three arguments alone. The id is
// encoded because a bare "&" in it would start a new parameter: "U 1&2" becomes U%201%262. The
// rows also fix the scheme, http for the local host with a port and https for the named one, and
// an empty result for an empty host.
TEST(CommunityAddress, TheLoginStatusAddressCarriesTheEncodedIdAndTheReturnPathAsItStands) {
    struct Case {
        std::string host, id, path, address;
    } cases[] = {
        {"bbs.example.com", "U 1&2", "/strategy?soureType=tenvar",
         "https://bbs.example.com/Handler/UserCenterLoginStatus.ashx?UsercenterId=U%201%262&Type=1&returnUrl="
         "https://bbs.example.com/strategy?soureType=tenvar"},
        {"127.0.0.1:8080", "42", "/forxbar/barsedit?sectionid=2300365134546&soureType=tenvar",
         "http://127.0.0.1:8080/Handler/UserCenterLoginStatus.ashx?UsercenterId=42&Type=1&returnUrl="
         "http://127.0.0.1:8080/forxbar/barsedit?sectionid=2300365134546&soureType=tenvar"},
        {"", "42", "/quant?source=client", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(CommunityLoginAddress(c.host, c.id, c.path), c.address);
    }
}

// The login state and ini settings are changed while the terminal runs, so each command has to
// read them when it is picked. Where a page ends up is seen in three places: the web section's
// address, the list of open web windows and the addresses caught on their way to the desktop.
TEST_F(DevaAppTest, WebPageCommandsCheckTheAccountFirstAndOpenTheirPagesWhereTheyBelong) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    std::vector<std::string> opened;
    // Catches what would go to the desktop's browser and reports success. It holds a reference to
    // the local vector, so it has to be taken out again before the test returns.
    SetShellOpenAddressForTests([&](const std::string& address) { return opened.push_back(address), true; });
    platform::ProfileWriteString("server.ini", "WEB SITES", "Community", "bbs.example.com");

    // The user-centre id is checked before the guest flag.
    struct Refusal {
        std::string userCentreId;
        int guest;
        std::string message;
    } refusals[] = {{"", 1, "登录澄岚擂台平台权限不足，请联系管理员！"},
                    {"", 0, "登录澄岚擂台平台权限不足，请联系管理员！"},
                    {"U7", 1, "您是游客登录，请关闭软件，用正式账号登录！"}};
    // With an empty id the message is the same for guest and account alike; the guest's own
    // message appears just when an id is present. That fixes the order of the two checks.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        g_LoginIdentity.SetUserCenterId(r.userCentreId);
        g_bGuestLogin = r.guest;
        const int section = frame.PageBook().Section();
        PromptRecorder prompts;
        ClickBarButton(frame, 1504);
        EXPECT_EQ(prompts.texts, std::vector<std::string>{r.message});
        EXPECT_EQ(frame.PageBook().Section(), section) << "the section stays";
    }
    // Both conditions are met from here on, so the same button that was refused three times now
    // opens the section.
    g_LoginIdentity.SetUserCenterId("U7");
    g_bGuestLogin = 0;
    ClickBarButton(frame, 1504);
    EXPECT_EQ(frame.PageBook().Section(), 7);
    // The expected address comes from the function that the test above checks literally, so this
    // line is about the right host, id and path being passed to it.
    EXPECT_EQ(frame.WebSection().WebAddress(), CommunityLoginAddress("bbs.example.com", "U7", "/strategy?soureType=tenvar"));
    EXPECT_FALSE(frame.IsTabStripShown()) << "the web section hides the page tabs";
    // Section 3 asked for while it is current changes nothing.
    ClickBarButton(frame, CWebSection::ID_SECTION_3);
    EXPECT_EQ(frame.PageBook().Section(), 3);
    const std::string kept = frame.WebSection().WebAddress();
    ClickBarButton(frame, CWebSection::ID_SECTION_3);
    EXPECT_EQ(frame.WebSection().WebAddress(), kept);

    // The business pages: a name and a comma before the address, or the address alone.
    struct Business {
        std::string value;
        std::string address;  // empty: no window
    } business[] = {{"VIP,http://vip.example.com/a?b=1", "http://vip.example.com/a?b=1"},
                    {"http://plain.example.com/", "http://plain.example.com/"},
                    {",http://lead.example.com/", ""},
                    {"", ""}};
    for (const Business& b : business) {
        SCOPED_TRACE(b.value);
        // Starts each row with no web window open, so the count below belongs to this row's pick
        // alone.
        CloseWebWindows();
        platform::ProfileWriteString(".\\menu.ini", "HTML LIST", "HTML01", b.value);
        // A grey item cannot be picked: no window then either.
        ChooseMenuBarItem(frame.MenuBarWindow(), "帮助", "ＶＩＰ尊享");
        ProcessPendingEvents();
        const std::vector<CNewsWebShow*> windows = WebPageWindowsOpen();
        if (b.address.empty()) {
            // A value led by its comma is taken whole, and is no web address.
            EXPECT_TRUE(windows.empty());
        } else {
            ASSERT_EQ(windows.size(), 1u);
            EXPECT_EQ(windows[0]->Address(), b.address);
            // The title is the menu item's text, not the name in front of the comma in the
            // setting.
            EXPECT_EQ(windows[0]->TitleText(), "ＶＩＰ尊享");
        }
    }
    CloseWebWindows();
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "帮助", "常见问题"));
    ProcessPendingEvents();
    ASSERT_EQ(WebPageWindowsOpen().size(), 1u);
    EXPECT_EQ(WebPageWindowsOpen()[0]->TitleText(), "常见问题");
    EXPECT_NE(WebPageWindowsOpen()[0]->Address().find("/pc_faq"), std::string::npos);
    // The window is there before its page has loaded, so the text needs a wait of its own. The
    // list is fetched again on each try, and the size is tested before the first entry is used.
    EXPECT_TRUE(ProcessEventsUntil([] {
        const std::vector<CNewsWebShow*> windows = WebPageWindowsOpen();
        return windows.size() == 1 && windows[0]->PageText().find("常见问题") != std::string::npos;
    })) << "the account service's page is shown";
    CloseWebWindows();
    // The frame's one web window: a second page replaces the first.
    frame.WebSection().OpenWebWindow("a", "http://127.0.0.1:1/a");
    frame.WebSection().OpenWebWindow("b", "http://127.0.0.1:1/b");
    ProcessPendingEvents();
    ASSERT_EQ(WebPageWindowsOpen().size(), 1u);
    EXPECT_EQ(WebPageWindowsOpen()[0]->Address(), "http://127.0.0.1:1/b");
    CloseWebWindows();

    // Pages handed to the desktop: web addresses only.
    struct Opening {
        std::string value;
        std::vector<std::string> opened, messages;
    } openings[] = {{"", {}, {"北油所在线开户地址为空"}},
                    {"开户,https://open.example.com/oil", {"https://open.example.com/oil"}, {}},
                    {"开户,/bin/sh", {}, {}}};
    // An empty setting gives a message and opens nothing. Of a name and an address just the
    // address is handed on. A local path is dropped without a message, so a setting cannot start a
    // program this way.
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.value);
        platform::ProfileWriteString(".\\menu.ini", "PUSC_HMTL", "OPENOIL", o.value);
        // The catcher appends, so an address left from the row before would count for this one.
        opened.clear();
        PromptRecorder prompts;
        ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "帮助", "北油所在线开户"));
        ProcessPendingEvents();
        EXPECT_EQ(opened, o.opened);
        EXPECT_EQ(prompts.texts, o.messages);
    }
    // The customer service: an empty setting says so.
    {
        platform::ProfileWriteString(".\\menu.ini", "HTML TRADE", "ONLINECS", "");
        PromptRecorder prompts;
        ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "帮助", "在线客服"));
        ProcessPendingEvents();
        EXPECT_EQ(prompts.texts, std::vector<std::string>{"没有在线客服网址"});
    }

    // The catcher and the user-centre id are both global, and the id would otherwise still be set
    // when the next test logs in.
    SetShellOpenAddressForTests(nullptr);
    g_LoginIdentity.SetUserCenterId("");
    SetModalAnswerForTests([](Window&) { return IDOK; });
    app.OnAppExit();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Goes back to the first section from two sections that hide the tabs by different ways. Each
// round ends in section 0 with the tabs shown, so the second begins under the same conditions as
// the first.
TEST_F(DevaAppTest, ASectionOfPagesShowsThePageTabsAgainAfterAWebOrPlainSectionHidThem) {
    std::unique_ptr<CLoginPeers> peers = StartPeers({"HKEX", "SHSE"});
    WhenLoginDialogShows([](CNewLoginDlg& dialog) { dialog.OnGuestLogin(); });
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    CMainFrame& frame = *app.MainFrame();
    ProcessPendingEvents();
    // Keeps an address that a section hands to the desktop from opening a real browser; nothing is
    // recorded, as this test looks at the tabs alone.
    SetShellOpenAddressForTests([](const std::string&) { return true; });
    // Without tabs at the start, finding them hidden later would say nothing about the section.
    ASSERT_TRUE(frame.IsTabStripShown());
    // The calendar's web section, then the first section; section 3, then it again.
    for (uint32_t hiding : {CWebSection::ID_CALENDAR, CWebSection::ID_SECTION_3}) {
        SCOPED_TRACE(hiding);
        ClickBarButton(frame, hiding);
        ASSERT_FALSE(frame.IsTabStripShown());
        ClickBarButton(frame, 1510);  // 首页
        EXPECT_EQ(frame.PageBook().Section(), 0);
        EXPECT_TRUE(frame.IsTabStripShown());
        // A strip that is shown but has lost its tabs would pass the check before, so the tabs are
        // counted as well.
        EXPECT_GT(frame.PageTabs().Tabs().GetItemCount(), 0);
    }
    SetShellOpenAddressForTests(nullptr);
}
