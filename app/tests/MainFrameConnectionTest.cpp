#include <gtest/gtest.h>

#include "FrameFixture.h"

using namespace platform::ui;

using MainFrameConnection = AgentFrameTest;

TEST_F(MainFrameConnection, TheReceiveThreadsReconnectRequestLogsInWithTheLoginsInputs) {
    EXPECT_EQ(frame->SendMessage(WM_AUTO_RECONNECT, 0, 0), 1);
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
