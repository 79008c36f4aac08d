/*
 * Checks how the account's user id becomes a web address and how the frame opens, remembers and
 * gives up the window showing that page. The first test calls the address function directly; the
 * fixture's tests send the frame system commands, and a peer started in SetUp serves the page. The
 * host comes from server.ini and the id from the global login identity, so both are set before a
 * command is sent. The last test uses the plain frame fixture and covers the window icon.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameFixture.h"
#include "account/LoginSettings.h"
#include "account/LoginState.h"
#include "app/UserCentre.h"
#include "news/NewsWebShow.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/WindowIcon.h"
#include "testing/AccountServicePeer.h"

using namespace platform::ui;

// Letters, digits and - _ . ~ stay as they are, and every other byte of the id becomes %XX: 用户
// gives its four GBK bytes, D3 C3 BB A7. The loopback hosts get http and the others https. An
// empty id still leaves "uid=" in place, while an empty host gives an empty address.
TEST(UserCentreAddress, TheAccountsIdIsPercentEncodedIntoThePage) {
    struct Case {
        const char* host;
        const char* uid;
        const char* address;
    } cases[] = {
        {"h:81", "UC-DEMO_1.x~", "https://h:81/pc_center?uid=UC-DEMO_1.x~"},
        {"h:81", "a b&c=d/e?#%", "https://h:81/pc_center?uid=a%20b%26c%3Dd%2Fe%3F%23%25"},
        {"h:81", "用户", "https://h:81/pc_center?uid=%D3%C3%BB%A7"},
        {"h", "", "https://h/pc_center?uid="},
        {"127.0.0.1:8801", "UC-DEMO", "http://127.0.0.1:8801/pc_center?uid=UC-DEMO"},
        {"localhost", "UC-DEMO", "http://localhost/pc_center?uid=UC-DEMO"},
        {"", "UC-DEMO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(UserCentreAddress(c.host, c.uid), c.address);
    }
}

namespace {

// A frame whose account-service web host is the test peer, after a login
// that returned a user id.
class AccountWebTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        ASSERT_TRUE(peer.Start());
        platform::ProfileWriteString("server.ini", "PASSWD SERVER", "AccountWebHost", peer.WebHost());
        // The space and the ampersand make the id depend on the encoding: sent raw, the & would
        // end the uid parameter after "UC 42".
        g_LoginIdentity.SetUserCenterId("UC 42&x");
        // The work area is 40 pixels shorter than the screen, so that centring in one can be told
        // from centring in the other.
        SetScreenForTests(Size{1600, 900}, Rect{0, 0, 1600, 860});
    }
    void TearDown() override {
        MainFrameTest::TearDown();
        // The identity is global and outlives the fixture, so it is emptied for later tests.
        g_LoginIdentity.SetUserCenterId("");
        ResetScreenForTests();
    }
    void UserCentre() { frame->SendMessage(WM_SYSCOMMAND, CMainFrame::SC_USER_CENTRE); }
    void CloseWebWindow() { frame->SendMessage(WM_SYSCOMMAND, CMainFrame::SC_CLOSE_ACCOUNT_WEB); }

    CAccountServicePeer peer{std::vector<PeerAccount>{}};
};

}  // namespace

TEST_F(AccountWebTest, UserCentreOpensThePageOfTheAccountInACentredWebWindow) {
    MakeFrame();
    UserCentre();
    CNewsWebShow* window = frame->Notices().AccountWebWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Address(), "http://" + peer.WebHost() + "/pc_center?uid=UC%2042%26x");
    EXPECT_EQ(window->m_nMode, CNewsWebShow::kWebPageMode);
    EXPECT_EQ(window->Text(), "用户中心");
    EXPECT_EQ(window->TitleText(), "用户中心");
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->Parent(), frame.get());
    EXPECT_EQ(window->ClientRect().Extent(), (Size{700, 600}));
    // Centred in the work area this is (450, 130); centred in the full 900-pixel height, the top
    // would be 150.
    EXPECT_EQ(window->WindowRect().TopLeft(), (Point{(1600 - 700) / 2, (860 - 600) / 2}));
    // The page loads while events are processed, so its state and text are read only after Loading
    // has ended.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->State() != CNewsWebShow::PageState::Loading; }));
    EXPECT_EQ(window->State(), CNewsWebShow::PageState::Shown);
    // The page holds the id in its decoded form, which shows that it survived the trip through the
    // address.
    EXPECT_NE(window->PageText().find("UC 42&x"), std::string::npos) << window->PageText();
}

TEST_F(AccountWebTest, WithoutAHostNoWindowOpens) {
    // Replaces the host that SetUp wrote, before the frame exists.
    platform::ProfileWriteString("server.ini", "PASSWD SERVER", "AccountWebHost", "");
    MakeFrame();
    UserCentre();
    EXPECT_EQ(frame->Notices().AccountWebWindow(), nullptr);
}

TEST_F(AccountWebTest, CloseCommandDestroysAndForgetsOnlyTheRememberedWindow) {
    MakeFrame();
    UserCentre();
    // Handles are kept instead of pointers, since IsWindow can still be asked about a handle after
    // its window is destroyed.
    const WindowHandle first = frame->Notices().AccountWebWindow()->Handle();
    UserCentre();
    ASSERT_NE(frame->Notices().AccountWebWindow(), nullptr);
    const WindowHandle second = frame->Notices().AccountWebWindow()->Handle();
    EXPECT_NE(first, second);
    // The second one is remembered; the first stays open on its own.
    CloseWebWindow();
    EXPECT_EQ(frame->Notices().AccountWebWindow(), nullptr);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(IsWindow(first));
    // With nothing remembered, a further close command must not fall back on the first window.
    CloseWebWindow();
    EXPECT_TRUE(IsWindow(first));
    ProcessPendingEvents();
}

TEST_F(AccountWebTest, AWindowTheUserClosedIsNoLongerTheFramesWebWindow) {
    MakeFrame();
    UserCentre();
    const WindowHandle handle = frame->Notices().AccountWebWindow()->Handle();
    frame->Notices().AccountWebWindow()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    ProcessPendingEvents();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(frame->Notices().AccountWebWindow(), nullptr);
    // The command must also get through when the user has already closed the window.
    CloseWebWindow();
}

TEST_F(AccountWebTest, TheFramesDestructionTakesTheWebWindowWithIt) {
    MakeFrame();
    UserCentre();
    const WindowHandle handle = frame->Notices().AccountWebWindow()->Handle();
    frame.reset();
    ProcessPendingEvents();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(AccountWebTest, TheCaptionCornerShowsTheAccountAndItsUserCentreButtonOpensThePage) {
    const LoginSettingsRecord saved = LoginSettings;
    // The frame picks up the account while it is being made, so the global is set just for
    // MakeFrame and restored at once; the nick name stays "demo" afterwards.
    LoginSettings.loginAccount = "demo";
    MakeFrame();
    LoginSettings = saved;
    CCaptionButtons& buttons = frame->Caption().CaptionButtons();
    EXPECT_EQ(buttons.NickName(), "demo");
    EXPECT_EQ(buttons.Parent(), &frame->MenuBarWindow());
    frame->Show(ShowCommand::Show);
    ProcessPendingEvents();
    EXPECT_TRUE(buttons.IsVisible());
    const Rect bar = frame->MenuBarWindow().WindowRect();
    const Rect corner = buttons.WindowRect();
    EXPECT_GT(corner.Width(), 0);
    EXPECT_TRUE(bar.Contains(corner.TopLeft()) && corner.right <= bar.right) << "the strip stands in the menu bar: " << corner.left << "," << corner.top << "," << corner.right << "," << corner.bottom << " in " << bar.left << "," << bar.top << "," << bar.right << "," << bar.bottom;
    const Rect centre = buttons.ButtonRect(CCaptionButtons::ID_USER_CENTRE);
    // The release alone triggers the button; the point lies two pixels inside its top left corner.
    buttons.SendMessage(WM_LBUTTONUP, 0, MakeLParam(centre.left + 2, centre.top + 2));
    ProcessPendingEvents();
    EXPECT_NE(frame->Notices().AccountWebWindow(), nullptr);
}

TEST_F(MainFrameTest, TheFrameTakesItsIconFromTheImageFolder) {
    struct Case {
        bool fileThere;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileThere);
        // The removal lasts for the rest of the test, so the case with the file has to run first.
        if (!c.fileThere) std::filesystem::remove(install.Path() / "IMAGE" / "mdi1.ico");
        MakeFrame();
        EXPECT_EQ(HasWindowIcon(*frame), c.fileThere);
        frame.reset();
        ProcessPendingEvents();
    }
}
