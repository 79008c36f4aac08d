/*
 * Runs the connect command and the receive loop against an agent server started inside the test
 * process. A test puts the server's entry into g_AgentServers, then either calls OnConnect itself
 * or starts a receiver whose autoReconnect hook calls it. Bytes the server sends end up in the
 * ring, and hook calls end up in a Shown, where the assertions read both back. Login state lives
 * in process-wide flags, so SetUp resets them, and TearDown stops the receiver before it closes
 * the connection that thread uses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "feed/AgentConnect.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "feed/ReceiveData.h"
#include "feed/ShareBuf.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "testing/AgentFrames.h"
#include "testing/AgentServer.h"
#include "testing/FeedFrames.h"

namespace {

// What the hooks were asked to show, from whichever thread asked.
class Shown {
public:
    // Naming m_Statuses or m_Prompts as the argument merely binds a reference; the contents are
    // touched here, under m_Lock. A vector from elsewhere would get no protection from this lock.
    void Add(std::vector<std::string>& list, const std::string& text) {
        std::lock_guard guard(m_Lock);
        list.push_back(text);
    }
    std::vector<std::string> Statuses() const { return Copy(m_Statuses); }
    std::vector<std::string> Prompts() const { return Copy(m_Prompts); }
    std::vector<int> PromptUsers() const {
        std::lock_guard guard(m_Lock);
        return m_PromptUsers;
    }
    void AddPromptUser(int code) {
        std::lock_guard guard(m_Lock);
        m_PromptUsers.push_back(code);
    }
    void Clear() {
        std::lock_guard guard(m_Lock);
        m_Statuses.clear();
        m_Prompts.clear();
        m_PromptUsers.clear();
    }
    // Public so that the hooks can name them as the target of Add. Read them through Statuses()
    // and Prompts(), which lock, because the receiver may be appending.
    std::vector<std::string> m_Statuses, m_Prompts;

private:
    // The copy is built before the guard is released, so a caller can walk it while another thread
    // goes on appending.
    std::vector<std::string> Copy(const std::vector<std::string>& list) const {
        std::lock_guard guard(m_Lock);
        return list;
    }
    mutable std::mutex m_Lock;
    std::vector<int> m_PromptUsers;
};

// Tests the condition before the clock, so it runs at least once and a change during the last
// sleep still counts.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sizes the buffer from the ring's length at that moment and trims it to the count the ring
// returns, so bytes the receiver adds in between are not part of the result.
std::string ReadRing(CShareBuf& ring) {
    std::string bytes(ring.GetDataLen(), '\0');
    bytes.resize(ring.GetOnNewPocket(bytes.data(), static_cast<int>(bytes.size())));
    return bytes;
}

// The process-wide connection flags as a fresh start-up leaves them, an
// install folder for the login's files and the hooks recorded.
class AgentConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_AgentServers.Clear();
        g_bRotateServers = 0;
        g_bLoggedIn = 0;
        g_nLinkState = 0;
        g_bDataReady = 1;
        g_bAutoReconnect = 1;
        g_bOfflineMode = false;
        g_bFeedPaused = false;
        g_bConnectWanted = false;
        // Seconds. The drain test needs it this short: its peer stays connected but silent, and
        // the loss must show within WaitUntil's 8 seconds.
        connection.idleTimeout = 1;
        ring.SetSize(kRingBytes);
        ring.Create();
        AgentLoginInputs inputs;
        inputs.userName = "trader";
        inputs.password = "secret";
        inputs.machineId = "0A1B2C3D4E5F";
        command.SetInputs(inputs);
    }
    void TearDown() override {
        stop = true;
        // A test that never started the receiver, or joined it itself, leaves nothing joinable,
        // and join would throw. The join comes before TCP_Close because the thread works on the
        // same connection.
        if (receiver.joinable()) receiver.join();
        TCP_Close(&connection);
        g_AgentServers.Clear();
        g_bLoggedIn = 0;
        g_nLinkState = 0;
        g_bAutoReconnect = 1;
    }
    // The link holds pointers to the fixture's members and must be filled before the thread
    // starts. Loss codes go to PromptUsers() and texts to Prompts(), so a test can tell an
    // ordinary loss from a kick-out. The command's own prompt hook writes to Prompts() too.
    void StartReceiving() {
        link.connection = &connection;
        link.ring = &ring;
        link.stop = &stop;
        link.reconnectIntervalMs = 200;
        link.autoReconnect = [this] { command.OnConnect(); };
        link.promptUser = [this](int code) { shown.AddPromptUser(code); };
        link.prompt = [this](const std::string& text) { shown.Add(shown.m_Prompts, text); };
        receiver = std::thread([this] {
            ReceiveData(&link);
            // Lets a test wait for the thread's end with a limit, which join does not offer.
            receiverReturned = true;
        });
    }
    // Replaces the previous server but only appends to the list, so an older entry stays ahead of
    // the new one unless the test clears the list first. Start is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    CAgentServer* Serve(LoginReplyContent content = {}) {
        server = std::make_unique<CAgentServer>(content);
        EXPECT_TRUE(server->Start());
        g_AgentServers.Append(server->Entry());
        return server.get();
    }

    platform::ScopedInstallFolder folder;
    TCP_CONNECTION connection;
    CShareBuf ring;
    Shown shown;
    // The hooks write into shown, which is declared earlier and therefore outlives the command.
    CAgentConnect command{&connection,
                          {.setStatusText = [this](const std::string& text) { shown.Add(shown.m_Statuses, text); },
                           .prompt = [this](const std::string& text) { shown.Add(shown.m_Prompts, text); },
                           .resubscribeCurrentPage = {},
                           .paceLog = {},
                           .deliverResult = {}}};
    std::unique_ptr<CAgentServer> server;
    std::atomic<bool> stop{false};
    std::atomic<bool> receiverReturned{false};
    ReceiveThreadLink link;
    std::thread receiver;
};

}  // namespace

// A login sends the user name in capitals, "trader" arriving as "TRADER", and the password as its
// digest. The success text ends with the label of the server that took the login.
TEST_F(AgentConnectTest, ConnectThatSucceedsLogsInAndResetsTheAttemptCounter) {
    Serve();
    command.OnConnect();
    EXPECT_EQ(g_bLoggedIn, 1);
    EXPECT_EQ(g_nLinkState, 2);
    EXPECT_EQ(g_bDataReady, 1);
    EXPECT_TRUE(g_bConnectWanted);
    EXPECT_EQ(command.ConnectAttempts(), 0);
    EXPECT_EQ(shown.Statuses(), (std::vector<std::string>{"正在连接服务器...", "自动连接服务器成功" + g_AgentLogin.ServerLabel()}));
    ASSERT_EQ(server->Logins().size(), 1u);
    EXPECT_EQ(server->Logins()[0].m_strUserName, "TRADER");
    EXPECT_EQ(server->Logins()[0].m_strPasswordDigest, PasswordDigest("secret"));
}

TEST_F(AgentConnectTest, FailedConnectShowsTheResultsStatusText) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {{-3, "用户已经存在"}, {-7, "密码错误"}, {-16, "代理不认识该客户"}, {-32, "系统连接超时!"}};
    for (const auto& c : cases) {
        // Without this the previous case's entry would stand ahead of the new server's.
        g_AgentServers.Clear();
        LoginReplyContent refusal;
        refusal.returnCode = c.code;
        Serve(refusal);
        command.OnConnect();
        EXPECT_EQ(g_bLoggedIn, 0) << c.code;
        ASSERT_FALSE(shown.Statuses().empty());
        EXPECT_EQ(shown.Statuses().back(), c.text) << c.code;
    }
    // These codes are checked directly on the text function. -30 is what TCP_Open gives for an
    // empty list or an unusable reply, not a code sent by the server here.
    EXPECT_EQ(ConnectFailureText(-30), "连接服务器出错");
    EXPECT_EQ(ConnectFailureText(-15), "用户认证失败");
}

// A failed run leaves the attempt counter at 1, where a successful one puts it back to 0.
TEST_F(AgentConnectTest, ConnectWithAnEmptyServerListShowsTheConnectError) {
    g_AgentServers.Clear();
    command.OnConnect();
    EXPECT_EQ(shown.Statuses().back(), "连接服务器出错");
    EXPECT_EQ(command.ConnectAttempts(), 1);
}

TEST_F(AgentConnectTest, ProxyConfigurationTakesTheTypeAddressAndCutTexts) {
    AgentLoginInputs inputs;
    inputs.proxy.useProxy = true;
    inputs.proxy.address = "10.1.2.3";
    inputs.proxy.port = 1080;
    inputs.proxy.user = std::string(70, 'u');
    const struct {
        bool socks5;
        int32_t type;
    } cases[] = {{true, 5}, {false, 4}};
    for (const auto& c : cases) {
        inputs.proxy.socks5 = c.socks5;
        command.SetInputs(inputs);
        const AgentProxyConfig proxy = command.BuildProxyConfig();
        EXPECT_EQ(proxy.type, c.type);
        EXPECT_EQ(proxy.port, 1080);
        EXPECT_EQ(proxy.address, 0x0302010Au);
        EXPECT_EQ(std::string(proxy.user), std::string(63, 'u'));
    }
}

// The command works as a switch: run again while logged in with data ready, it closes the link and
// withdraws the wish to be connected. The disconnecting run counts as well, so the counter goes
// from 0 after the login to 1.
TEST_F(AgentConnectTest, CommandWhileLoggedInAndDataReadyDisconnects) {
    Serve();
    command.OnConnect();
    ASSERT_EQ(g_bLoggedIn, 1);
    command.OnConnect();
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(g_nLinkState, 0);
    EXPECT_FALSE(g_bConnectWanted);
    EXPECT_EQ(connection.open, 0);
    EXPECT_EQ(shown.Statuses().back(), "手动断开服务器");
    EXPECT_EQ(command.ConnectAttempts(), 1);
}

TEST_F(AgentConnectTest, CommandWhileLoggedInButDataNotReadyOnlyShowsTheInitialisingPrompt) {
    Serve();
    command.OnConnect();
    // Cleared after the login, so just the second command sees it; that command must leave the
    // link open.
    g_bDataReady = 0;
    command.OnConnect();
    EXPECT_EQ(g_bLoggedIn, 1);
    EXPECT_EQ(connection.open, 1);
    EXPECT_EQ(shown.Prompts(), (std::vector<std::string>{"正在初始化此页面数据"}));
}

// The refusals never reset the attempt counter, so it grows from run to run: runs 1 to 3 send
// "secret", runs 4 and 5 "renewed".
TEST_F(AgentConnectTest, ChangedPasswordIsSentFromTheFourthRunSinceTheLastSuccess) {
    LoginReplyContent refusal;
    refusal.returnCode = -7;
    Serve(refusal);
    command.SetPasswordChange(true, "renewed");
    for (int run = 0; run < 5; ++run) command.OnConnect();
    ASSERT_TRUE(server->WaitForLogins(5, 5000));
    const std::vector<CLoginAgentReq> logins = server->Logins();
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(logins[run].m_strPasswordDigest, PasswordDigest(run < 3 ? "secret" : "renewed")) << run + 1;
}

// 20 A's and 100 B's lose the A's, because the end of the id is kept. With no id the two fallbacks
// are trimmed separately and joined: " HOST " and "MAC\n" give "HOSTMAC".
TEST_F(AgentConnectTest, MachineIdIsTrimmedAndCutToItsLast100Characters) {
    const std::string tail(100, 'B');
    const struct {
        std::string machineId;
        std::string sent;
    } cases[] = {{std::string(20, 'A') + tail, tail}, {"  ABC \t", "ABC"}, {"", "HOSTMAC"}};
    for (const auto& c : cases) {
        AgentLoginInputs inputs;
        inputs.machineId = c.machineId;
        inputs.fallbackIdentityFirst = " HOST ";
        inputs.fallbackIdentitySecond = "MAC\n";
        command.SetInputs(inputs);
        EXPECT_EQ(command.BuildRequest(1).m_strMachineId, c.sent) << c.machineId;
    }
}

TEST_F(AgentConnectTest, ReceiveThreadConnectsAndMovesTheServersBytesIntoTheRing) {
    Serve();
    StartReceiving();
    ASSERT_TRUE(server->WaitForLogins(1, 5000));
    server->SendToClient("first bytes");
    ASSERT_TRUE(WaitUntil([&] { return ring.GetDataLen() >= 11; }));
    EXPECT_EQ(ReadRing(ring), "first bytes");
    // At least, not exactly: the counter is process-wide and SetUp does not reset it.
    EXPECT_GE(g_nBytesReceived.load(), 11);
}

TEST_F(AgentConnectTest, ServerDropIsAnnouncedAndTheNextPassReconnects) {
    Serve();
    StartReceiving();
    ASSERT_TRUE(server->WaitForLogins(1, 5000));
    server->CloseClient();
    ASSERT_TRUE(server->WaitForLogins(2, 8000));
    EXPECT_EQ(shown.PromptUsers(), std::vector<int>{1});
    // The second login seen by the server does not mean the client has finished connecting; link
    // state 2 does, so the bytes are sent after it.
    ASSERT_TRUE(WaitUntil([] { return g_nLinkState == 2; }));
    server->SendToClient("after reconnect");
    ASSERT_TRUE(WaitUntil([&] { return ring.GetDataLen() >= 15; }));
    EXPECT_EQ(ReadRing(ring), "after reconnect");
}

TEST_F(AgentConnectTest, KickOutFrameLeftInTheRingSuppressesTheLossAnnouncement) {
    Serve();
    StartReceiving();
    ASSERT_TRUE(server->WaitForLogins(1, 5000));
    const std::string kickOut = StuffFrame(KickOutPacket());
    server->SendToClient(kickOut);
    // The whole frame has to be in the ring before the close, because the kick-out is recognised
    // from what is left there when the link is lost.
    ASSERT_TRUE(WaitUntil([&] { return ring.GetDataLen() >= static_cast<int>(kickOut.size()); }));
    server->CloseClient();
    ASSERT_TRUE(WaitUntil([&] { return !shown.Prompts().empty(); }));
    EXPECT_EQ(shown.Prompts(), std::vector<std::string>{kKickedOutText});
    // Automatic connection stays on, so the account logs in again.
    ASSERT_TRUE(server->WaitForLogins(2, 8000));
    // Checked after the second login, so a late announcement of the first loss would have shown up
    // by now.
    EXPECT_TRUE(shown.PromptUsers().empty());
}

// A peer that falls silent after the start of a frame: the idle time-out
// drops the link and the drain must end on the incomplete tail.
TEST_F(AgentConnectTest, DrainEndsOnAnIncompleteTailFrameAndTheThreadReturnsOnceStopped) {
    struct Case {
        const char* what;
        bool kickOut;
    };
    for (const Case c : {Case{"kick-out, then a partial frame", true}, Case{"a frame, then a partial frame", false}}) {
        SCOPED_TRACE(c.what);
        Serve();
        // The previous case left this true, which would tell the new receiver to end.
        stop = false;
        receiverReturned = false;
        StartReceiving();
        ASSERT_TRUE(server->WaitForLogins(1, 5000));
        std::string partial = StuffFrame(KickOutPacket());
        // Without its last byte the frame is incomplete, and no more bytes will come to finish it.
        partial.pop_back();
        const std::string first = c.kickOut ? StuffFrame(KickOutPacket()) : StuffFrame(std::string("\xFF") + "plain");
        server->SendToClient(first + partial);
        ASSERT_TRUE(WaitUntil([&] { return c.kickOut ? !shown.Prompts().empty() : !shown.PromptUsers().empty(); }));
        if (c.kickOut) {
            EXPECT_EQ(shown.Prompts(), std::vector<std::string>{kKickedOutText});
        } else {
            EXPECT_TRUE(shown.Prompts().empty());
            EXPECT_EQ(shown.PromptUsers().front(), 1) << "an ordinary loss is announced";
        }
        stop = true;
        // Waits with a limit first, so a thread stuck in the drain is reported before the join
        // blocks on it.
        EXPECT_TRUE(WaitUntil([&] { return receiverReturned.load(); }, 10000));
        receiver.join();
        EXPECT_TRUE(platform::ReadWholeFile("Log/ReceiveData.log").value_or("").ends_with("接收线程结束\r\n"))
            << "the thread's end is logged";
        // Both cases share one fixture, so the state is put back by hand. Prompts left from the
        // kick-out case would break the second case, which expects none.
        TCP_Close(&connection);
        server.reset();
        shown.Clear();
        g_bLoggedIn = 0;
        g_nLinkState = 0;
        g_bConnectWanted = false;
        ring.Reset();
    }
}

TEST_F(AgentConnectTest, WithAutomaticConnectionOffTheReceiveThreadDoesNotReconnect) {
    Serve();
    g_bAutoReconnect = 0;
    StartReceiving();
    // Twice the 200 ms reconnect interval, so a receiver that ignored the flag would have had time
    // to log in.
    EXPECT_FALSE(server->WaitForLogins(1, 400));
}
