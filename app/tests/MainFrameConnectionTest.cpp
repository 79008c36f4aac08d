#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FrameFixture.h"
#include "app/StatusPanes.h"
#include "platform/ui/Messaging.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

using namespace platform::ui;

using MainFrameConnection = AgentFrameTest;

TEST_F(MainFrameConnection, TheReceiveThreadsReconnectRequestLogsInWithTheLoginsInputs) {
    EXPECT_EQ(frame->SendMessage(WM_AUTO_RECONNECT, 0, 0), 1);
    // The open runs on a worker; its result reaches the frame as a message.
    EXPECT_TRUE(frame->IsConnecting());
    EXPECT_EQ(frame->ConnectionStatusText(), "正在连接服务器...");
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame->IsConnecting(); }));
    ASSERT_TRUE(agent.WaitForLogins(1, 5000));
    EXPECT_EQ(agent.Logins()[0].m_strUserName, "DEMO");
    EXPECT_EQ(g_bLoggedIn, 1);
    EXPECT_EQ(g_nLinkState, 2);
    EXPECT_EQ(g_bRotateServers, 0) << "the server walk rotates only during the request";
    EXPECT_EQ(frame->ConnectionStatusText().rfind("自动连接服务器成功", 0), 0u);
    EXPECT_TRUE(frame->IsDisconnectItemEnabled());

    // "连接/断开" while connected drops the link.
    frame->SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_CONNECT, 0), 0);
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(g_nLinkState, 0);
    EXPECT_EQ(frame->ConnectionStatusText(), "手动断开服务器");
    EXPECT_FALSE(frame->IsDisconnectItemEnabled());
}

TEST_F(MainFrameConnection, AReconnectToNoServerSaysSoAndStaysLoggedOut) {
    agent.CloseClient();
    g_AgentServers.Clear();
    g_AgentServers.Append("127.0.0.1:1");
    EXPECT_EQ(frame->SendMessage(WM_AUTO_RECONNECT, 0, 0), 1);
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame->IsConnecting(); }));
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_NE(frame->ConnectionStatusText(), "正在连接服务器...");
    EXPECT_FALSE(frame->ConnectionStatusText().empty());
}

TEST_F(MainFrameConnection, TheAutomaticReconnectionSwitchFlipsAndIsGreyWhileOffline) {
    g_bAutoReconnect = 1;
    frame->SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_AUTO_RECONNECT, 0), 0);
    EXPECT_EQ(g_bAutoReconnect, 0);
    frame->SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_AUTO_RECONNECT, 0), 0);
    EXPECT_EQ(g_bAutoReconnect, 1);
    EXPECT_TRUE(frame->IsAutoReconnectItemEnabled());
    g_bOfflineMode = true;
    EXPECT_FALSE(frame->IsAutoReconnectItemEnabled());
    frame->OnConnectSever();
    EXPECT_EQ(frame->ConnectionStatusText(), "脱机运行");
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
    ASSERT_TRUE(ProcessEventsUntil([&] { return silent.Logins().size() == 1; }, 10000));

    std::atomic<bool> answered{false};
    std::thread prober([this, &answered] {
        answered = SendMessageTimeout(frame->Handle(), WM_PROMPT_USER, 0, 0, 5000).has_value();
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return answered.load(); }, 5000));
    prober.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(frame->IsConnecting());
    EXPECT_EQ(frame->ConnectionStatusText(), "正在连接服务器...");
    EXPECT_EQ(g_bLoggedIn, 0);
    // The close ends the login's wait; it does not sit out the reply time-out.
    frame.reset();
    EXPECT_FALSE(g_AgentConnection.open);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, SilentServerConnect,
    ::testing::Values(ConnectTrigger{"ReceiveThread", [](CMainFrame&) { g_bAutoReconnect = 1; }},
                      ConnectTrigger{"ConnectCommand",
                                     [](CMainFrame& frame) {
                                         frame.SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_CONNECT, 0), 0);
                                     }}),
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
    frame->SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_AUTO_RECONNECT, 0), 0);
    ASSERT_EQ(g_bAutoReconnect, 0);

    agent.CloseClient();
    EXPECT_TRUE(ProcessEventsUntil([&] { return paneState() == kNetworkOffline; }, 10000));
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(g_nLinkState, 0);

    frame->SendMessage(WM_COMMAND, MakeWParam(CMainFrame::ID_CONNECT, 0), 0);
    agent.SendToClient(packet);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !frame->IsConnecting() && paneState() == kNetworkGood; }, 10000));
    EXPECT_EQ(agent.Logins().size(), 2u);
    EXPECT_EQ(frame->ConnectionStatusText().rfind("自动连接服务器成功", 0), 0u);
}
