#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/AccountService.h"
#include "account/LoginSequence.h"
#include "account/LoginSet.h"
#include "account/tests/LoginTestWorld.h"
#include "feed/AgentLoginResults.h"
#include "testing/AccountServicePeer.h"
#include "testing/AgentServer.h"
#include "testing/CodeFileServerPeer.h"

namespace {

constexpr char kCodeBook[] = "SHFE 上海期货 001\r\nDCE  大连商品 002\r\n";

// This login name and password have to match what the form holds for the guest. SetUp writes the
// same password into server.ini; a change here needs the same change there.
PeerAccount Guest() {
    PeerAccount guest;
    guest.loginName = "YKZH";
    guest.password = "guest-pw";
    guest.usercenterid = "UC-GUEST";
    return guest;
}

// Login name, e-mail and phone belong to one account; the tests below log in with the phone
// number.
PeerAccount Demo() {
    PeerAccount demo;
    demo.loginName = "demo";
    demo.email = "demo@example.com";
    demo.phone = "13800001111";
    demo.password = "demo123";
    demo.usercenterid = "UC-1001";
    demo.loginCode = "LC-1001";
    return demo;
}

// The provider's three services on the loopback: the account service, a
// code-file server and an agent server that grants the SHFE market, with
// the install folder's server.ini pointing at them.
class LoginSequenceWorld : public LoginTestWorld {
protected:
    void SetUp() override {
        LoginTestWorld::SetUp();
        published = install_.Path() / "published";
        std::filesystem::create_directories(published);
        // DCE.dat is published although the agent grants SHFE alone. Its absence after a login
        // then shows that the market rights were applied, not that the server lacked the file.
        for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
                 {"codebook.dat", kCodeBook}, {"news.dat", "[A 要闻]\r\n"}, {"DST.TXT", "Z,0308-1101\r\n"},
                 {"SHFE.dat", "shfe codes"}, {"DCE.dat", "dce codes"}})
            platform::WriteWholeFile((published / name).string(), bytes);
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(files.Start());
        LoginReplyContent content;
        content.allowedMarkets = {"SHFE"};
        content.expiryDate = "2099-12-31";
        agent = std::make_unique<CAgentServer>(content);
        ASSERT_TRUE(agent->Start());
        Server("PASSWD SERVER", "Userserver", service.UserServerAddress());
        Server("PASSWD SERVER", "Clltserver", service.LoginCodeAddress());
        Server("HISTORY SERVER", "CODEDAT_ADDR", files.BaseAddress());
        Server("HISTORY SERVER", "NewsList", "http://news.invalid/");
        Server("GUEST", "Password", "guest-pw");
        // This has to come last: the agent's entry exists once it has started, and FormFor reads
        // the configuration written by the lines above.
        form = FormFor(agent->Entry());
    }
    static void Server(const char* section, const char* key, const std::string& value) {
        platform::ProfileWriteString("server.ini", section, key, value);
    }
    static LoginFormState FormFor(const std::string& agentEntry) {
        // The server list is written before ReadConfigInfo runs, so the returned form knows
        // exactly one agent server, the one passed in.
        platform::ProfileWriteString("server.ini", "ServerList", "nNum", "1");
        platform::ProfileWriteString("server.ini", "ServerList", "Server0", agentEntry + ",本地主站");
        LoginFormState form;
        ReadConfigInfo(form);
        ReadRememberedLogin(form);
        return form;
    }
    // Runs one login to its end; the view shows how it ended.
    void Login(const std::string& account, const std::string& password, bool guest = false) {
        // The flag is set before the sequence starts, because it tells the login which kind of
        // account is being used.
        g_bGuestLogin = guest ? 1 : 0;
        form.m_Account = guest ? form.m_GuestAccount : account;
        form.m_Password = guest ? form.m_GuestPassword : password;
        CLoginSequence sequence(view);
        // An ASSERT in a helper leaves just the helper; the calling test runs on, so its own
        // checks still have to stand by themselves.
        ASSERT_TRUE(sequence.Start(form, CLoginSequence::Mode::Startup));
        ASSERT_TRUE(sequence.WaitUntilIdle(20000));
    }

    std::filesystem::path published;
    CAccountServicePeer service{{Guest(), Demo()}};
    // The base class has already built install_ when this member is initialised. The folder itself
    // is created in SetUp, before the server starts.
    CCodeFileServerPeer files{install_.Path() / "published"};
    std::unique_ptr<CAgentServer> agent;
    LoginFormState form;
    // The view is shared with the sequence, so a login that outlives its CLoginSequence object
    // still has a view to report to.
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
};

}  // namespace

TEST_F(LoginSequenceWorld, ADemoAccountLogsInFetchesItsFilesAndEndsTheStartUpWait) {
    Login("13800001111", "demo123");
    EXPECT_TRUE(LoginDoneEvent.IsSet());
    EXPECT_EQ(g_LoginOutcome, LoginOutcome::LoggedIn);
    // The count is an ASSERT because the next line takes the first element; with no login recorded
    // that access would be out of range.
    ASSERT_EQ(agent->Logins().size(), 1u);
    const CLoginAgentReq sent = agent->Logins()[0];
    EXPECT_EQ(sent.m_strUserName, "13800001111");
    EXPECT_EQ(sent.m_strPasswordDigest, PasswordDigest("demo123"));
    EXPECT_EQ(sent.m_strClientTag, "cllt");
    EXPECT_FALSE(sent.m_strMachineId.empty());
    EXPECT_EQ(g_LoginIdentity.UserCenterId(), "UC-1001");
    EXPECT_EQ(g_LoginIdentity.LoginCode(), "LC-1001");
    EXPECT_EQ(LoginSettings.loginAccount, "13800001111");
    EXPECT_EQ(Read("CODE/codebook.dat"), kCodeBook);
    EXPECT_EQ(Read("CODE/SHFE.dat"), "shfe codes") << "the allowed market's file";
    EXPECT_FALSE(platform::FileExists("CODE/DCE.dat")) << "a market the account may not see";
    // The server that accepted the login now stands first in the shared list.
    EXPECT_EQ(g_AgentServers.Entries().front(), agent->Entry());
    EXPECT_TRUE(view->Saw("progress:300"));
    EXPECT_FALSE(view->Saw("notice:还有0天到期"));
    const std::string log = TodaysDownloadLog();
    EXPECT_NE(log.find("TCP_Open返回lRet:1\r\n"), std::string::npos) << "the result, and no error's name";
    EXPECT_EQ(log.find("STATUS_ERR"), std::string::npos);
}

TEST_F(LoginSequenceWorld, TheGuestLogsInWithTheConfiguredPassword) {
    // The account and password arguments are ignored for a guest; Login takes both from the form,
    // as read from the configuration.
    Login("", "", true);
    EXPECT_EQ(g_LoginOutcome, LoginOutcome::LoggedIn);
    ASSERT_EQ(agent->Logins().size(), 1u);
    EXPECT_EQ(agent->Logins()[0].m_strUserName, "YKZH");
    EXPECT_EQ(agent->Logins()[0].m_strPasswordDigest, PasswordDigest("guest-pw"));
    // The flag stays set after a successful guest login; later steps can tell by it that a guest
    // is using the terminal.
    EXPECT_EQ(g_bGuestLogin, 1);
}

TEST_F(LoginSequenceWorld, RefusalsShowTheirTextAndLeaveTheDialogReadyWithoutEndingTheWait) {
    struct Case {
        std::function<void()> arrange;
        std::string account;
        std::string password;
        std::string message;
    };
    // The first three cases end at the account service: a wrong password, a service that does not
    // answer and a closed port. In the last one the account is accepted, but the form names an
    // agent address where nothing listens, which gives the timeout text instead.
    const std::vector<Case> cases = {
        {[] {}, "13800001111", "wrong", "message:用户名或密码不一致!!"},
        {[this] { service.SetMode(CAccountServicePeer::Mode::Silent); }, "13800001111", "demo123",
         "message:服务器暂时连接不上，请稍后再试！！"},
        {[] { Server("PASSWD SERVER", "Userserver", "http://" + ClosedAddress() + "/svc"); }, "13800001111",
         "demo123", "message:服务器暂时连接不上，请稍后再试！！"},
        {[this] { form = FormFor(ClosedAddress()); }, "13800001111", "demo123", "message:系统连接超时!"},
    };
    // The last case replaces the form, so a copy is kept and put back at the start of each pass.
    const LoginFormState reachable = form;
    for (const Case& c : cases) {
        // A new view for each case keeps Last and Saw from finding what an earlier refusal left
        // behind.
        view = std::make_shared<RecordingView>();
        LoginDoneEvent.Clear();
        service.SetMode(CAccountServicePeer::Mode::Normal);
        Server("PASSWD SERVER", "Userserver", service.UserServerAddress());
        form = reachable;
        // The case's change comes after the reset lines above; run before them, it would be undone
        // and the login would succeed.
        c.arrange();
        g_bGuestLogin = 1;
        Login(c.account, c.password);
        EXPECT_EQ(view->Last("message:"), c.message);
        EXPECT_TRUE(view->Saw("confirm on")) << c.message;
        EXPECT_TRUE(view->Saw("animation stopped")) << c.message;
        EXPECT_EQ(g_bGuestLogin, 0) << "a failed login clears the guest flag";
        EXPECT_FALSE(LoginDoneEvent.IsSet()) << c.message;
    }
}

TEST_F(LoginSequenceWorld, AnAgentRefusalShowsTheResultText) {
    LoginReplyContent refused;
    // The account service accepts this password, so the refusal comes from the agent, and -7 is
    // shown as LoginResultText gives it.
    refused.returnCode = -7;
    CAgentServer wrongPassword(refused);
    ASSERT_TRUE(wrongPassword.Start());
    form = FormFor(wrongPassword.Entry());
    Login("13800001111", "demo123");
    EXPECT_EQ(view->Last("message:"), "message:密码错误");
    EXPECT_EQ(view->Last("status:"), "status:密码错误");
    EXPECT_TRUE(view->Saw("register on"));
    EXPECT_FALSE(LoginDoneEvent.IsSet());
    EXPECT_NE(TodaysDownloadLog().find("TCP_Open返回lRet:-7,STATUS_ERR_PASSWORD:-7"), std::string::npos);
}

TEST_F(LoginSequenceWorld, AMergeRefusalOpensTheMergePage) {
    PeerAccount merge = Demo();
    // The account and password are right; this code makes the service answer that the account has
    // to be merged first.
    merge.refusalCode = "0003";
    CAccountServicePeer mergeService{{merge}};
    ASSERT_TRUE(mergeService.Start());
    Server("PASSWD SERVER", "Userserver", mergeService.UserServerAddress());
    // BuildMergeAddress gives an empty address without this entry, and no page would open.
    Server("PASSWD SERVER", "Mergeserver", "http://merge.invalid/page");
    Login("13800001111", "demo123");
    EXPECT_EQ(view->Last("message:"), "message:完成信息合并后再登录!!");
    // Just the start is compared, since the address goes on with a secret and a timestamp that
    // change with the time of the login.
    EXPECT_EQ(view->Last("merge:").rfind("merge:http://merge.invalid/page?appid=", 0), 0u);
    EXPECT_TRUE(agent->Logins().empty());
}

TEST_F(LoginSequenceWorld, APlainAccountServiceAwayFromTheLoopbackIsRefusedBeforeThePasswordLeaves) {
    Server("PASSWD SERVER", "Userserver", "http://127.0.0.1.example.invalid/svc");
    Login("13800001111", "demo123");
    EXPECT_EQ(view->Last("message:"), "message:账户服务地址须使用https：http://127.0.0.1.example.invalid:80/svc（server.ini [PASSWD SERVER] Userserver）");
    EXPECT_TRUE(view->Saw("confirm on"));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(agent->Logins().empty());

    // The login code is not asked for over plain HTTP away from the loopback either.
    Server("PASSWD SERVER", "Clltserver", "http://codes.example.invalid/api/");
    // Here the refusal shows as an empty code and a line in the log; the caller gets no other sign
    // of it.
    EXPECT_EQ(UsercenterIdGetLoginCode("UC-1001"), "");
    EXPECT_NE(TodaysDownloadLog().find("账户服务地址须使用https：http://codes.example.invalid:80/api/"),
              std::string::npos);
}

TEST_F(LoginSequenceWorld, AReloginOnlyChecksTheAccountAndClosesTheDialog) {
    form.m_Account = "13800001111";
    form.m_Password = "demo123";
    // The sequence is started by hand because the Login helper uses start-up mode. The flag begins
    // at 1, so the 0 at the end shows that a relogin with an ordinary account ends the guest mode.
    g_bGuestLogin = 1;
    CLoginSequence sequence(view);
    ASSERT_TRUE(sequence.Start(form, CLoginSequence::Mode::Relogin));
    ASSERT_TRUE(sequence.WaitUntilIdle(20000));
    EXPECT_TRUE(view->Saw("closed with OK"));
    EXPECT_TRUE(agent->Logins().empty());
    EXPECT_EQ(g_bGuestLogin, 0);
}

TEST_F(LoginSequenceWorld, ACancelledLoginLeavesTheOutcomeToTheCancelAndTheDestructorReturns) {
    form.m_Account = "13800001111";
    form.m_Password = "demo123";
    {
        // The server is declared before the sequence and so destroyed after it. The sequence's
        // destructor therefore runs while the login still waits for a reply, and has to return
        // without one.
        CAgentServer silent({}, CAgentServer::ReplyKind::Silent);
        ASSERT_TRUE(silent.Start());
        form = FormFor(silent.Entry());
        // FormFor returned a new form, so the account and password have to be entered again.
        form.m_Account = "13800001111";
        form.m_Password = "demo123";
        CLoginSequence sequence(view);
        ASSERT_TRUE(sequence.Start(form, CLoginSequence::Mode::Startup));
        // Waiting for the request to arrive puts the cancel in the middle of the login; an earlier
        // cancel could come before the connection was made.
        ASSERT_TRUE(silent.WaitForLogins(1, 10000));
        SignalLoginDone(LoginOutcome::Cancelled);
    }
    EXPECT_EQ(g_LoginOutcome, LoginOutcome::Cancelled);
    // The stopped server released the login, which then ended on its own.
    for (int i = 0; i < 500 && !view->Saw("animation stopped"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above allows up to five seconds, 500 waits of 10 ms. The sequence is gone by now,
    // and the call arrives through the shared view.
    EXPECT_TRUE(view->Saw("animation stopped"));
    // The late end of the login must not replace the outcome that the cancel has already set.
    EXPECT_FALSE(LoginDoneEvent.IsSet() && g_LoginOutcome != LoginOutcome::Cancelled);
}

#include "account/NewLoginDlg.h"
#include "account/UILoginThread.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

namespace {

// The dialog at start-up, on its user-interface thread, against the same
// local services.
class LoginDialogAtStartup : public LoginSequenceWorld {
protected:
    void SetUp() override {
        LoginSequenceWorld::SetUp();
        platform::ui::EnsureTestApplication();
        platform::ProfileWriteString("setup.ini", "LOGIN", "AUTOSel", "0");
        // With 0 a confirm is a start-up login. The relogin test sets it to 1 to take the other
        // path, and TearDown puts the global back for the tests that follow.
        StartupDone = 0;
        login.Start();
        // The dialog appears while events are processed, not within Start, so the pointer can be
        // taken once it is set.
        ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] { return login.m_pLoginDlg != nullptr; }));
        dialog = login.m_pLoginDlg;
    }
    void TearDown() override {
        StartupDone = 0;
        LoginSequenceWorld::TearDown();
    }

    // As a member of the derived fixture this is destroyed before the services of the base class,
    // so they are still there while it shuts down.
    CUILoginThread login;
    // Borrowed from login. Finish and a completed relogin close the dialog and clear
    // login.m_pLoginDlg, after which this pointer must not be used.
    CNewLoginDlg* dialog = nullptr;
};

}  // namespace

TEST_F(LoginDialogAtStartup, AnEmptyAccountIsRefusedInTheMessageLineAndCancelEndsTheWait) {
    // The checks run in order, account first and then password, and both stop the login before any
    // service is asked. The confirm button stays enabled for another try.
    dialog->OnConfirm();
    EXPECT_EQ(dialog->ItemText(CNewLoginDlg::kMessageLine), "请输入手机号码！");
    EXPECT_TRUE(dialog->Item(CNewLoginDlg::kConfirmButton)->IsEnabled());
    dialog->SetItemText(CNewLoginDlg::kAccountEdit, "13800001111");
    dialog->OnConfirm();
    EXPECT_EQ(dialog->ItemText(CNewLoginDlg::kMessageLine), "密码不能为空！");
    // Posting queues the press instead of handling it inside this call, so the dialog closes when
    // messages are next processed.
    dialog->PostMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CNewLoginDlg::kCloseButton, 0));
    EXPECT_EQ(login.WaitForLogin(), LoginOutcome::Cancelled);
    EXPECT_TRUE(agent->Logins().empty());
}

// The refusal of a plain account-service address is shown whole: broken into
// lines the message line's width holds, the line grown to hold them, clear of
// the account field below it.
TEST_F(LoginDialogAtStartup, ARefusedPlainAddressIsShownWholeInTheMessageLine) {
    Server("PASSWD SERVER", "Userserver", "http://127.0.0.1.example.invalid/svc");
    const std::string refusal =
        "账户服务地址须使用https：http://127.0.0.1.example.invalid:80/svc（server.ini [PASSWD SERVER] Userserver）";
    dialog->SetItemText(CNewLoginDlg::kAccountEdit, "13800001111");
    dialog->SetItemText(CNewLoginDlg::kPasswordEdit, "demo123");
    dialog->OnConfirm();
    std::string shown;
    // The refusal arrives from the running login, and other texts may stand in the line before it,
    // so the wait looks for a word of the refusal itself.
    ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] {
        shown = dialog->ItemText(CNewLoginDlg::kMessageLine);
        return shown.find("https") != std::string::npos;
    }));
    std::string whole = shown;
    // Breaking the text into lines may add newlines but must not lose or change a character; with
    // them removed it equals the refusal again.
    std::erase(whole, '\n');
    EXPECT_EQ(whole, refusal);

    platform::ui::Window& line = *dialog->Item(CNewLoginDlg::kMessageLine);
    // Nothing is drawn. The one-pixel bitmap gives a device context in which text can be measured
    // with the line's own font.
    platform::ui::Bitmap scratch(1, 1);
    platform::ui::DeviceContext dc(scratch);
    dc.SelectFont(line.GetFont());
    const platform::ui::Rect place = line.WindowRect();
    int lines = 0;
    // Walks over the lines between newlines; min turns "not found" into the end of the text. For
    // "ab\nc" the start goes 0, 3, 5, and 5 lies past the size of 4, so two lines are counted.
    for (size_t from = 0; from <= shown.size(); ++lines) {
        const size_t end = std::min(shown.find('\n', from), shown.size());
        EXPECT_LE(dc.GetTextExtent(shown.substr(from, end - from)).width, place.Width()) << "line " << lines;
        from = end + 1;
    }
    // With a single line the width check would not have tested any breaking.
    EXPECT_GT(lines, 1);
    EXPECT_GE(place.Height(), lines * dc.GetTextExtent("国").height) << "every line has its room";
    EXPECT_LE(place.bottom, dialog->Item(CNewLoginDlg::kAccountEdit)->WindowRect().top);
    dialog->PostMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CNewLoginDlg::kCloseButton, 0));
    EXPECT_EQ(login.WaitForLogin(), LoginOutcome::Cancelled);
}

// While the guest login waits for a silent server, a second press of the
// guest button says the login is under way, not that the user is logged in.
TEST_F(LoginDialogAtStartup, ASecondGuestPressDuringTheWaitSaysTheLoginIsUnderWay) {
    CAgentServer silent({}, CAgentServer::ReplyKind::Silent);
    ASSERT_TRUE(silent.Start());
    // The cast assigns just the form part of the dialog, which now points at the silent server;
    // the window and its controls stay as they are.
    static_cast<LoginFormState&>(*dialog) = FormFor(silent.Entry());
    dialog->OnGuestLogin();
    // The second press has to fall into the wait, so the test goes on once the first login has
    // reached the server.
    ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] { return !silent.Logins().empty(); }))
        << "the login waits at the server";
    std::string secondPress;
    {
        // A message box would otherwise block the test. The answer records its texts and closes
        // it; here it must not be used, so secondPress stays empty.
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& box) {
            secondPress = static_cast<platform::ui::Dialog&>(box).ShownTexts();
            return platform::ui::IDOK;
        });
        dialog->OnGuestLogin();
    }
    EXPECT_EQ(secondPress, "") << "no box";
    EXPECT_EQ(dialog->ItemText(CNewLoginDlg::kMessageLine), "正在登录，请稍候...");
    EXPECT_EQ(silent.Logins().size(), 1u) << "no second login starts";
    dialog->PostMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CNewLoginDlg::kCloseButton, 0));
    EXPECT_EQ(login.WaitForLogin(), LoginOutcome::Cancelled);
}

TEST_F(LoginDialogAtStartup, TheGuestButtonLogsInAndTheShellClosesTheDialogWithOk) {
    dialog->OnGuestLogin();
    ASSERT_EQ(login.WaitForLogin(), LoginOutcome::LoggedIn);
    EXPECT_TRUE(dialog->IsVisible()) << "the dialog stays up while the frame is built";
    std::string secondPress;
    {
        // Once the guest is logged in, a second press does open a box, in contrast to a press
        // during the wait, and this answer reads its text and closes it.
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& box) {
            secondPress = static_cast<platform::ui::Dialog&>(box).ShownTexts();
            return platform::ui::IDOK;
        });
        dialog->OnGuestLogin();
    }
    EXPECT_NE(secondPress.find("已经游客登录，无需重复登录！"), std::string::npos);
    login.SetProgress(650);
    // Finish closes the dialog, so the checks on its visibility and on the second press come
    // before it, and the ones after it go through login.
    login.Finish();
    EXPECT_TRUE(login.m_bLoginOK);
    EXPECT_EQ(login.m_pLoginDlg, nullptr);
    EXPECT_EQ(StartupDone, 1);
    EXPECT_EQ(Setup("LOGIN", "USERNAME"), "YKZH");
    ASSERT_EQ(agent->Logins().size(), 1u);
}

TEST_F(LoginDialogAtStartup, AReloginAfterAGuestStartChecksTheGuestAccountAndEndsTheGuestMode) {
    g_bGuestLogin = 1;
    // Set after SetUp, this makes the confirm a relogin. With the guest flag also set, the typed
    // account below is passed over and the guest's is checked.
    StartupDone = 1;
    dialog->SetItemText(CNewLoginDlg::kAccountEdit, "13800001111");
    dialog->SetItemText(CNewLoginDlg::kPasswordEdit, "demo123");
    dialog->OnConfirm();
    ASSERT_TRUE(platform::ui::ProcessEventsUntil([&] { return login.m_pLoginDlg == nullptr; }, 10000));
    std::vector<std::string> checked;
    // Takes the first field of each user query, the part of the body before '&'. Comparing the
    // whole list also shows that the service was asked exactly once.
    for (const HttpPeerRequest& request : service.Requests())
        if (request.path.find("GetHCNUserInfoByLoginNameAndPwd") != std::string::npos)
            checked.push_back(request.body.substr(0, request.body.find('&')));
    EXPECT_EQ(checked, std::vector<std::string>{"loginName=YKZH"});
    EXPECT_EQ(LoginSettings.loginAccount, "YKZH");
    EXPECT_EQ(g_bGuestLogin, 0);
    EXPECT_TRUE(agent->Logins().empty()) << "a relogin leaves the agent connection alone";
}

TEST_F(LoginDialogAtStartup, ADemoAccountTypedIntoTheDialogLogsIn) {
    dialog->SetItemText(CNewLoginDlg::kAccountEdit, "13800001111");
    dialog->SetItemText(CNewLoginDlg::kPasswordEdit, "demo123");
    dialog->OnConfirm();
    // This is checked right after the press, before events are processed, so the button must be
    // disabled within OnConfirm itself.
    EXPECT_FALSE(dialog->Item(CNewLoginDlg::kConfirmButton)->IsEnabled()) << "one confirm at a time";
    ASSERT_EQ(login.WaitForLogin(), LoginOutcome::LoggedIn);
    login.Finish();
    EXPECT_EQ(Setup("LOGIN", "TQUser"), "13800001111");
    EXPECT_EQ(agent->Logins()[0].m_strUserName, "13800001111");
}

TEST_F(LoginDialogAtStartup, TheProxyLinkSavesTheSheetsProxiesOnlyOnOk) {
    struct Case {
        uint32_t button;
        std::string port;  // server.ini [LOGIN] AGENTPORT afterwards
    };
    platform::ProfileWriteString("server.ini", "LOGIN", "AGENTPORT", "1080");
    // Cancel has to come first: the port must still read 1080 after it, while OK then changes it
    // to 7777 for good.
    for (const Case& c : {Case{CMyPropertySheet::kCancelButton, "1080"}, Case{CMyPropertySheet::kOkButton, "7777"}}) {
        SCOPED_TRACE(c.button);
        // Runs while the sheet is open, types the port and returns the button that closes it. The
        // cast to a reference throws if some other window opens instead.
        platform::ui::ScopedModalAnswer answer([&](platform::ui::Window& window) {
            auto& sheet = dynamic_cast<CMyPropertySheet&>(window);
            sheet.SetItemText(CLoginSet::kAgentPortEdit, "7777");
            return static_cast<int>(c.button);
        });
        // SendMessage returns after the press has been handled, with the sheet already closed, so
        // the next line can read the result from server.ini.
        dialog->SendMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CNewLoginDlg::kProxyLink, 0));
        EXPECT_EQ(platform::ProfileGetString("server.ini", "LOGIN", "AGENTPORT", ""), c.port);
    }
    // OK also updates the settings in memory, not just the file.
    EXPECT_EQ(LoginSettings.agentProxyPort, 7777);
    dialog->PostMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CNewLoginDlg::kCloseButton, 0));
    EXPECT_EQ(login.WaitForLogin(), LoginOutcome::Cancelled);
}
