/*
 * Runs the news web window against a local peer that serves its page over HTTP, with a plain
 * window as owner. A typical test creates the window, calls Open and processes events until the
 * state leaves Loading, then reads the state, address and page text. The window deletes itself
 * some time after it is destroyed, so the fixture keeps its handle beside the pointer and asks the
 * handle whether the window still exists. The character-set choice is tested at the end without
 * any window.
 */
#include <gtest/gtest.h>

#include <string>

#include "news/NewsWebShow.h"
#include "platform/TcpSocket.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/TestSupport.h"
#include "testing/AccountServicePeer.h"

using namespace platform::ui;

namespace {

// A page window owned by a plain window, as the frame owns it, and the peer
// whose user-centre page it opens.
class NewsWebShowTest : public ::testing::Test {
protected:
    // The owner must exist before MakeWindow passes it to Create. A failed assertion here keeps
    // the test body from running.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(owner.Create(nullptr, Rect{0, 0, 300, 200}, WS_POPUP));
        ASSERT_TRUE(peer.Start());
    }
    void TearDown() override {
        // The pointer may be stale when a test has destroyed the window itself, so the handle is
        // looked up before the pointer is used.
        if (Window::FromHandle(handle)) window->Destroy();
        // Lets the delayed deletion run while the owner and the peer still exist.
        ProcessPendingEvents();
    }

    // Overwrites the pointer and handle, and TearDown cleans up only the last window, so a test
    // that calls this in a loop must destroy each window first. A failed assertion leaves this
    // helper but not the calling test.
    void MakeWindow(int mode) {
        window = new CNewsWebShow;
        window->m_nMode = mode;
        ASSERT_TRUE(window->Create(CNewsWebShow::kTemplateId, &owner));
        handle = window->Handle();
    }
    // False both when the wait ends with the page still loading and when it settles in another
    // state.
    bool SettlesAs(CNewsWebShow::PageState state) {
        return ProcessEventsUntil([&] { return window->State() != CNewsWebShow::PageState::Loading; }) &&
               window->State() == state;
    }
    std::string PageAddress(const std::string& query) const {
        return "http://" + peer.WebHost() + "/pc_center" + query;
    }
    // Listens only to be given a free port, then closes it, so that a connection to the address
    // finds nobody there.
    static std::string ClosedAddress() {
        platform::TcpListener listener;
        listener.Listen();
        const std::string address = "127.0.0.1:" + std::to_string(listener.Port());
        listener.Close();
        return address;
    }

    Window owner;
    CAccountServicePeer peer{std::vector<PeerAccount>{}};
    CNewsWebShow* window = nullptr;  // Owns itself.
    WindowHandle handle;
};

}  // namespace

TEST_F(NewsWebShowTest, TitleGoesToTheCaptionAndTheTitleLine) {
    MakeWindow(CNewsWebShow::kWebPageMode);
    window->SetTitle("用户中心");
    EXPECT_EQ(window->Text(), "用户中心");
    EXPECT_EQ(window->TitleText(), "用户中心");
}

TEST_F(NewsWebShowTest, WebPageModeHidesTheNewsSourceAndTypeLines) {
    struct Case {
        int mode;
        bool linesShown;
    } cases[] = {{0, true}, {CNewsWebShow::kWebPageMode, false}};
    // Mode 0 is the counterpart in which both news lines show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MakeWindow(c.mode);
        window->Show(ShowCommand::Show);
        EXPECT_EQ(window->Item(CNewsWebShow::IDC_NEWS_SOURCE)->IsVisible(), c.linesShown);
        EXPECT_EQ(window->Item(CNewsWebShow::IDC_NEWS_TYPE)->IsVisible(), c.linesShown);
        // The page starts under the title band, and under the news lines when they show.
        const int pageTop = window->Item(CNewsWebShow::IDC_PAGE)->WindowRect().top - window->ClientToScreen({0, 0}).y;
        // pageTop is the page control's top on the screen less that of the client area, so the
        // window's position and frame do not count.
        EXPECT_EQ(pageTop, CNewsWebShow::kTitleBandHeight + (c.linesShown ? CNewsWebShow::kNewsLinesHeight : 0));
        window->Destroy();
        // The window deletes itself while events run, so this comes before the next pass makes
        // another.
        ProcessPendingEvents();
    }
}

TEST_F(NewsWebShowTest, OpenShowsTheBodyOfThePeersPage) {
    MakeWindow(CNewsWebShow::kWebPageMode);
    // The ampersand is sent as %26, or it would end the uid value; the page must show it decoded,
    // as UC-7&x.
    window->Open(PageAddress("?uid=UC-7%26x"));
    // Read before any events are processed here, so the state must change within Open itself.
    EXPECT_EQ(window->State(), CNewsWebShow::PageState::Loading);
    ASSERT_TRUE(SettlesAs(CNewsWebShow::PageState::Shown));
    const std::string text = window->PageText();
    EXPECT_NE(text.find("用户中心"), std::string::npos) << text;
    EXPECT_NE(text.find("UC-7&x"), std::string::npos) << text;
    // The markup is the page's, not shown as text.
    EXPECT_EQ(text.find("<h1>"), std::string::npos);
}

TEST_F(NewsWebShowTest, AnAddressGivenBeforeCreationOpensWithTheWindow) {
    window = new CNewsWebShow;
    window->m_nMode = CNewsWebShow::kWebPageMode;
    // With no window yet, Open can only keep the address; Create has to start the request.
    // MakeWindow is not used because it creates the window at once.
    window->Open(PageAddress("?uid=early"));
    ASSERT_TRUE(window->Create(CNewsWebShow::kTemplateId, &owner));
    handle = window->Handle();
    ASSERT_TRUE(SettlesAs(CNewsWebShow::PageState::Shown));
    EXPECT_NE(window->PageText().find("early"), std::string::npos);
}

TEST_F(NewsWebShowTest, AddressesOfOtherSchemesAreRefusedWithoutARequest) {
    MakeWindow(CNewsWebShow::kWebPageMode);
    // Besides other schemes, the list has addresses with no host, with no scheme and with a blank
    // inside.
    for (const std::string address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)",
                                      "http://", "http:///pc_center", "127.0.0.1/pc_center",
                                      "http://127.0.0.1/a b"}) {
        SCOPED_TRACE(address);
        window->Open(address);
        // No events run between Open and this check: a refusal is immediate and does not pass
        // through Loading.
        EXPECT_EQ(window->State(), CNewsWebShow::PageState::Refused);
        EXPECT_EQ(window->Address(), address);
    }
    // Carries out whatever Open may have queued before the peer's request list is read.
    ProcessPendingEvents();
    EXPECT_TRUE(peer.Requests().empty());
    // The scheme is matched whatever its case.
    EXPECT_TRUE(IsWebAddress("HTTPS://example.org/x"));
}

TEST_F(NewsWebShowTest, AFailingServerLeavesTheFailedStateAndNoPage) {
    struct Case {
        const char* name;
        bool closedPort;
        CAccountServicePeer::Mode mode;
    } cases[] = {{"server error", false, CAccountServicePeer::Mode::ServerError},
                 {"nobody listens", true, CAccountServicePeer::Mode::Normal},
                 {"unknown page", false, CAccountServicePeer::Mode::Normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.SetMode(c.mode);
        MakeWindow(CNewsWebShow::kWebPageMode);
        // The spelling pc_centre matters: the page the other tests open is at /pc_center, so this
        // one is unknown to the peer. With the usual spelling the last case would load.
        const std::string address =
            c.closedPort ? "http://" + ClosedAddress() + "/pc_center" : "http://" + peer.WebHost() + "/pc_centre";
        window->Open(address);
        ASSERT_TRUE(SettlesAs(CNewsWebShow::PageState::Failed));
        EXPECT_EQ(window->Address(), address);
        // The page text is the window's own message with the address, not the body of the server's
        // error reply.
        EXPECT_EQ(window->PageText(), "网页打开失败:" + address);
        EXPECT_EQ(window->PageText().find("用户编号"), std::string::npos);
        window->Destroy();
        ProcessPendingEvents();
    }
}

TEST_F(NewsWebShowTest, ASecondOpenWinsOverAnEarlierPageStillOnItsWay) {
    MakeWindow(CNewsWebShow::kWebPageMode);
    window->Open(PageAddress("?uid=first"));
    // No events are processed between the two calls, so the first page is still loading when it is
    // replaced.
    window->Open(PageAddress("?uid=second"));
    ASSERT_TRUE(SettlesAs(CNewsWebShow::PageState::Shown));
    // Gives a late answer to the first request the chance to overwrite the page before the text is
    // read.
    ProcessPendingEvents();
    EXPECT_NE(window->PageText().find("second"), std::string::npos);
    EXPECT_EQ(window->PageText().find("first"), std::string::npos);
}

TEST_F(NewsWebShowTest, ClosingDestroysTheWindowAndDeletesItLater) {
    MakeWindow(CNewsWebShow::kWebPageMode);
    window->Open(PageAddress("?uid=x"));
    // The close box asks to cancel; the page still on its way is dropped.
    window->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    // The handle no longer leads to a window as soon as the message returns, though the object is
    // deleted only when events run. The pointer must not be used from here on.
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
    ProcessPendingEvents();
    EXPECT_FALSE(IsWindow(handle));
}

TEST(PageCoding, ContentTypeOrTheFirstBytesNameTheCharacterSet) {
    // The header's charset wins over the page's own: utf-8 with a gbk meta tag is read as UTF-8.
    // The meta tag counts when the header names none, and UTF-8 is the choice when neither does.
    // gb2312 and gb18030 are both read as GBK.
    struct Case {
        const char* contentType;
        const char* body;
        TextCoding coding;
    } cases[] = {
        {"text/html; charset=GBK", "", TextCoding::Gbk},
        {"text/html; charset=gb2312", "", TextCoding::Gbk},
        {"text/html; charset=utf-8", "<meta charset=\"gbk\">", TextCoding::Utf8},
        {"text/html", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">", TextCoding::Gbk},
        {"", "<meta charset=\"utf-8\">", TextCoding::Utf8},
        {"", "<p>no charset</p>", TextCoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contentType) + " | " + c.body);
        EXPECT_EQ(PageCoding(c.contentType, c.body), c.coding);
    }
}
