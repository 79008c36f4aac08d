#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FrameFixture.h"
#include "account/ChangePassword.h"
#include "account/LoginSettings.h"
#include "account/SetPassWord.h"
#include "common/controls/DlgWarn1.h"
#include "testing/AccountServicePeer.h"
#include "testing/AgentFrames.h"
#include "feed/AgentConnection.h"
#include "feed/ShareBuf.h"
#include "platform/Clock.h"
#include "app/StatusPanes.h"
#include "platform/ui/CommandState.h"
#include "platform/ui/Messaging.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

using MainFrameConnection = AgentFrameTest;

namespace {

// "连接/断开" and "自动连接" as a person picks them from the settings menu.
void PickConnectionItem(CMainFrame& frame, const char* item) {
    ASSERT_TRUE(ChooseMenuBarItem(frame.MenuBarWindow(), "系统设置", item)) << item;
}

// What the status bar's date pane shows after the idle update.
std::string DatePane(CMainFrame& frame) {
    frame.SendMessage(WM_IDLEUPDATECMDUI);
    const int pane = frame.MarqueeBar().CommandToIndex(103);
    return pane < 0 ? std::string("<no date pane>") : frame.MarqueeBar().GetPaneText(pane);
}

}  // namespace

TEST_F(MainFrameConnection, TheReceiveThreadsReconnectRequestLogsInWithTheLoginsInputs) {
    EXPECT_EQ(frame->SendMessage(WM_AUTO_RECONNECT, 0, 0), 1);
    // The open runs on a worker; its result reaches the frame as a message.
    EXPECT_TRUE(frame->FeedSession().IsConnecting());
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "正在连接服务器...");
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame->FeedSession().IsConnecting(); }));
    ASSERT_TRUE(agent.WaitForLogins(1, 5000));
    EXPECT_EQ(agent.Logins()[0].m_strUserName, "DEMO");
    EXPECT_EQ(g_bLoggedIn, 1);
    EXPECT_EQ(g_nLinkState, 2);
    EXPECT_EQ(g_bRotateServers, 0) << "the server walk rotates only during the request";
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText().rfind("自动连接服务器成功", 0), 0u);
    EXPECT_TRUE(frame->FeedSession().IsDisconnectItemEnabled());

    EXPECT_NE(DatePane(*frame), frame->FeedSession().ConnectionStatusText()) << "a link that is up shows the expiry date";

    // "连接/断开" while connected drops the link, and the status bar says so.
    PickConnectionItem(*frame, "连接/断开");
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(g_nLinkState, 0);
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "手动断开服务器");
    EXPECT_EQ(DatePane(*frame), "手动断开服务器");
    EXPECT_FALSE(frame->FeedSession().IsDisconnectItemEnabled());
}

TEST_F(MainFrameConnection, AReconnectToNoServerSaysSoAndStaysLoggedOut) {
    agent.CloseClient();
    g_AgentServers.Clear();
    g_AgentServers.Append("127.0.0.1:1");
    EXPECT_EQ(frame->SendMessage(WM_AUTO_RECONNECT, 0, 0), 1);
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame->FeedSession().IsConnecting(); }));
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_NE(frame->FeedSession().ConnectionStatusText(), "正在连接服务器...");
    EXPECT_FALSE(frame->FeedSession().ConnectionStatusText().empty());
    EXPECT_EQ(DatePane(*frame), frame->FeedSession().ConnectionStatusText()) << "the status bar says why the connect failed";
}

TEST_F(MainFrameConnection, TheAutomaticReconnectionSwitchFlipsAndIsGreyWhileOffline) {
    g_bAutoReconnect = 1;
    const auto checked = [this] {
        CommandState state;
        state.id = CFeedSession::ID_AUTO_RECONNECT;
        frame->RouteCommandUpdate(state);
        return state.checked;
    };
    PickConnectionItem(*frame, "自动连接");
    EXPECT_EQ(g_bAutoReconnect, 0);
    EXPECT_FALSE(checked());
    PickConnectionItem(*frame, "自动连接");
    EXPECT_EQ(g_bAutoReconnect, 1);
    EXPECT_TRUE(checked());
    EXPECT_TRUE(frame->FeedSession().IsAutoReconnectItemEnabled());
    g_bOfflineMode = true;
    EXPECT_FALSE(frame->FeedSession().IsAutoReconnectItemEnabled());
    frame->FeedSession().OnConnectSever();
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "脱机运行");
    g_bOfflineMode = false;
    g_bAutoReconnect = 1;
}

namespace {

// What starts a connect: the receive thread finding the link down, or the
// user's "连接/断开".
struct ConnectTrigger {
    const char* name;
    void (*start)(CMainFrame& frame);
};

void PrintTo(const ConnectTrigger& trigger, std::ostream* out) { *out << trigger.name; }

class SilentServerConnect : public AgentFrameTest, public ::testing::WithParamInterface<ConnectTrigger> {};

}  // namespace

// The server takes the login and never answers: the connect waits out the
// reply on a worker while the frame goes on answering.
TEST_P(SilentServerConnect, LeavesTheFrameAnsweringWhileTheLoginWaits) {
    CAgentServer silent(Grants(), CAgentServer::ReplyKind::Silent);
    ASSERT_TRUE(silent.Start());
    g_AgentServers.Clear();
    g_AgentServers.Append(silent.Entry());
    GetParam().start(*frame);
    // A receive thread that found the automatic reconnection off waits out
    // its 30 s interval before it looks again.
    ASSERT_TRUE(ProcessEventsUntil([&] { return silent.Logins().size() == 1; }, 40000));

    std::atomic<bool> answered{false};
    std::thread prober([this, &answered] {
        answered = SendMessageTimeout(frame->Handle(), WM_PROMPT_USER, 0, 0, 5000).has_value();
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return answered.load(); }, 5000));
    prober.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(frame->FeedSession().IsConnecting());
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText(), "正在连接服务器...");
    EXPECT_EQ(g_bLoggedIn, 0);
    // The close ends the login's wait; it does not sit out the reply time-out.
    frame.reset();
    EXPECT_FALSE(g_AgentConnection.open);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, SilentServerConnect,
    ::testing::Values(ConnectTrigger{"ReceiveThread", [](CMainFrame&) { g_bAutoReconnect = 1; }},
                      ConnectTrigger{"ConnectCommand",
                                     [](CMainFrame& frame) { PickConnectionItem(frame, "连接/断开"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The status bar's network pane follows the link: up after the login, down
// as soon as the peer closes (well inside the 120-second idle time-out), and
// up again after "连接/断开".
TEST_F(MainFrameConnection, APeerThatClosesShowsTheLinkDownAtOnceAndUpAgainAfterAConnect) {
    ASSERT_EQ(g_AgentConnection.idleTimeout, 120);
    auto paneState = [this] {
        frame->SendMessage(WM_IDLEUPDATECMDUI);
        return frame->MarqueeBar().ConnectionState();
    };
    g_bAutoReconnect = 1;
    ASSERT_TRUE(ProcessEventsUntil([] { return g_nLinkState == 2; }, 10000));
    // The pane shows the link good once packets arrive.
    const std::string packet = StuffFrame(ServerTimePacket("20261215", "1030", 0x25));
    agent.SendToClient(packet);
    ASSERT_TRUE(ProcessEventsUntil([&] { return paneState() == kNetworkGood; }, 10000));
    // "自动连接" off, so that the link stays down once lost.
    PickConnectionItem(*frame, "自动连接");
    ASSERT_EQ(g_bAutoReconnect, 0);

    agent.CloseClient();
    EXPECT_TRUE(ProcessEventsUntil([&] { return paneState() == kNetworkOffline; }, 10000));
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(g_nLinkState, 0);
    EXPECT_EQ(DatePane(*frame), "已经断开服务器") << "not the success of the connect before the loss";

    PickConnectionItem(*frame, "连接/断开");
    agent.SendToClient(packet);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !frame->FeedSession().IsConnecting() && paneState() == kNetworkGood; }, 10000));
    EXPECT_EQ(agent.Logins().size(), 2u);
    EXPECT_EQ(frame->FeedSession().ConnectionStatusText().rfind("自动连接服务器成功", 0), 0u);
}

// A link that stays open but brings nothing is shown as stale in the link
// pane (its picture and its words) long before the idle time-out ends it.
TEST_F(MainFrameConnection, AnOpenLinkThatBringsNothingIsShownStaleBeforeTheIdleTimeOut) {
    g_bAutoReconnect = 1;
    ASSERT_TRUE(ProcessEventsUntil([] { return g_nLinkState == 2; }, 10000));
    agent.SendToClient(StuffFrame(ServerTimePacket("20261215", "1030", 0x25)));
    const CTog& first = frame->StatusPanes().FirstStatusBar();
    const int pane = first.CommandToIndex(CFrameStatus::kNetworkIndicator);
    ASSERT_GE(pane, 0);
    auto tick = [this] { frame->SendMessage(WM_IDLEUPDATECMDUI); };
    ASSERT_TRUE(ProcessEventsUntil([&] {
        tick();
        return frame->MarqueeBar().ConnectionState() == kNetworkGood;
    }, 10000));
    EXPECT_EQ(first.GetPaneText(pane), "");

    g_dwLastDataTick = platform::TickCountMs() - 45 * 1000;  // silent for 45 s, the idle time-out 120 s
    tick();
    EXPECT_EQ(frame->MarqueeBar().ConnectionState(), kNetworkPoor);
    EXPECT_EQ(first.GetPaneText(pane), "行情已45秒无数据");
    EXPECT_TRUE(g_AgentConnection.open) << "the link is still open";

    agent.SendToClient(StuffFrame(ServerTimePacket("20261215", "1031", 0x25)));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        tick();
        return first.GetPaneText(pane).empty() && frame->MarqueeBar().ConnectionState() == kNetworkGood;
    }, 10000)) << "data again";
}

// A kick-out still in the receive ring when the link drops: the receive
// thread shows its notice, as it stands, and the loss is not announced.
TEST_F(MainFrameConnection, AKickOutLeftInTheRingAtTheLossShowsItsNoticeAsItStands) {
    g_bAutoReconnect = 1;
    ASSERT_TRUE(ProcessEventsUntil([] { return g_nLinkState == 2; }, 10000));
    std::vector<std::string> notices;
    ScopedModalAnswer answer([&notices](Window& window) {
        if (auto* notice = dynamic_cast<CDlgWarn1*>(&window)) notices.push_back(notice->m_strMessage);
        return static_cast<int>(IDOK);
    });
    // The data thread leaves the ring alone meanwhile, so the frame stays in it.
    g_bCodeFilesReloading = 1;
    const std::string kickOut = StuffFrame(KickOutPacket());
    agent.SendToClient(kickOut);
    ASSERT_TRUE(ProcessEventsUntil([&] { return g_ShareBuf.GetDataLen() >= static_cast<int>(kickOut.size()); }));
    agent.CloseClient();
    EXPECT_TRUE(ProcessEventsUntil([&] { return !notices.empty(); }, 10000));
    g_bCodeFilesReloading = 0;
    EXPECT_EQ(notices, std::vector<std::string>{"POSTION1_你的帐号在别处登陆，你现在将中断连接!"});
    EXPECT_FALSE(g_bConnectWanted) << "the loss is not announced";
}

namespace {

// The frame against an agent server that refuses every login, so that the
// connect-attempt count only grows, and the account service that takes the
// password changes.
class PasswordChangeReconnect : public AgentFrameTest {
protected:
    void SetUp() override {
        AgentFrameTest::SetUp();
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(refusing.Start());
        SetPasswordService("127.0.0.1", service.Port());
        g_AgentServers.Clear();
        g_AgentServers.Append(refusing.Entry());
        LoginSettings.loginAccount = "demo";
        g_LoginIdentity.SetPasswordChange(false, {});
    }
    void TearDown() override {
        SetPasswordService({}, 0);
        LoginSettings = LoginSettingsRecord{};
        AgentFrameTest::TearDown();
    }
    static LoginReplyContent Refusal() {
        LoginReplyContent refused;
        refused.returnCode = -7;
        return refused;
    }
    static PeerAccount Demo() {
        PeerAccount demo;
        demo.loginName = "demo";
        demo.password = "demo";
        return demo;
    }
    // Runs "修改密码" as a person would: the four fields, then OK, then the
    // service's answer read off the notice.
    std::vector<std::string> ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
        std::vector<std::string> notices;
        std::string user;
        ScopedModalAnswer answer([&](Window& window) {
            if (auto* notice = dynamic_cast<CDlgWarn1*>(&window)) {
                notices.push_back(notice->m_strMessage);
                return static_cast<int>(IDOK);
            }
            auto& dialog = dynamic_cast<CChangePassword&>(window);
            if (user.empty()) {
                user = dialog.ItemText(CChangePassword::kUserEdit);
                dialog.SetItemText(CChangePassword::kOldPasswordEdit, oldPassword);
                dialog.SetItemText(CChangePassword::kNewPasswordEdit, newPassword);
                dialog.SetItemText(CChangePassword::kConfirmationEdit, newPassword);
                return static_cast<int>(IDOK);
            }
            EXPECT_TRUE(ProcessEventsUntil([&] { return !dialog.IsSending(); }, 10000));
            return 0;
        });
        frame->SendMessage(WM_COMMAND, MakeWParam(CFeedSession::ID_CHANGE_PASSWORD, 0), 0);
        EXPECT_EQ(user, "demo") << "the dialog opens on the login's account";
        return notices;
    }
    // The digests of `runs` connect commands against the refusing server.
    std::vector<std::string> ConnectDigests(int runs) {
        for (int run = 0; run < runs; ++run) {
            PickConnectionItem(*frame, "连接/断开");
            EXPECT_TRUE(ProcessEventsUntil([this] { return !frame->FeedSession().IsConnecting(); }, 10000));
        }
        std::vector<std::string> digests;
        for (const CLoginAgentReq& login : refusing.Logins()) digests.push_back(login.m_strPasswordDigest);
        return digests;
    }

    CAccountServicePeer service{{Demo()}};
    CAgentServer refusing{Refusal()};
};

}  // namespace

TEST_F(PasswordChangeReconnect, AChangedPasswordIsSentFromTheFourthConnectOn) {
    EXPECT_EQ(ChangePassword("demo", "fresh1"), std::vector<std::string>{"密码修改成功！"});
    EXPECT_EQ(service.Accounts()[0].password, "fresh1");
    const std::string old = PasswordDigest("demo");
    const std::string fresh = PasswordDigest("fresh1");
    EXPECT_EQ(ConnectDigests(5), (std::vector<std::string>{old, old, old, fresh, fresh}));
}

TEST_F(PasswordChangeReconnect, ARefusedChangeLeavesTheReconnectsOnTheLoginPassword) {
    EXPECT_EQ(ChangePassword("wrong", "fresh1"),
              std::vector<std::string>{"密码修改失败：用户名或旧密码不正确！"});
    EXPECT_EQ(service.Accounts()[0].password, "demo");
    const std::string old = PasswordDigest("demo");
    EXPECT_EQ(ConnectDigests(4), (std::vector<std::string>(4, old)));
}

TEST(PasswordChangeChecks, TheTypedPasswordsAreRefusedBeforeAnythingIsSent) {
    const std::string fifteen(15, 'p');
    struct Case {
        std::string oldPassword, newPassword, confirmation, refusal;
    };
    for (const Case& c : std::vector<Case>{{"old", "new1", "new1", ""},
                                           {fifteen, fifteen, fifteen, ""},
                                           {"old", fifteen + "p", fifteen + "p", "密码不能超过15个字符！"},
                                           {fifteen + "p", "new1", "new1", "密码不能超过15个字符！"},
                                           {"old", "", "", "新密码不能为空！"},
                                           {"old", "new1", "new2", "两次输入的新密码不一致！"}})
        EXPECT_EQ(PasswordChangeRefusal(c.newPassword, c.confirmation, c.oldPassword), c.refusal) << c.newPassword;
}
