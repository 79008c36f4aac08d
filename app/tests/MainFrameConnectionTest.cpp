#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "account/LoginState.h"
#include "feed/AgentServerList.h"
#include "testing/AgentServer.h"

using namespace platform::ui;

namespace {

class MainFrameConnection : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        std::filesystem::copy_file(ShippedInstallFolder() / "strings.txt", install.Path() / "strings.txt");
        ASSERT_TRUE(agent.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(agent.Entry());
        AgentLoginInputs inputs;
        inputs.userName = "demo";
        inputs.password = "demo";
        inputs.machineId = "machine-1";
        g_LoginIdentity.SetReconnectInputs(inputs);
        MakeFrame();
        // The test drives the reconnection itself.
        g_bAutoReconnect = 0;
        g_bDataReady = 1;
        g_bLoggedIn = 0;
    }
    void TearDown() override {
        TCP_Close(&g_AgentConnection);
        g_bLoggedIn = 0;
        g_nLinkState = 0;
        g_AgentServers.Clear();
        g_LoginIdentity.SetReconnectInputs({});
        MainFrameTest::TearDown();
    }
    CAgentServer agent;
};

}  // namespace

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
