/*
 * Logs in to an agent server on loopback through a scripted SOCKS peer, then checks the result
 * code, the connection record, the files the login leaves behind and what the peer and server saw.
 * A test starts both ends, fills g_AgentServers, which the login walks in order, and calls
 * TCP_OpenByProxy with the settings ConfigFor takes from the peer. The server list, g_bLoggedIn
 * and the connection record are shared state that the fixture resets between tests but not between
 * the passes of a loop, so looping tests clear them themselves. The last test needs none of this
 * and checks only how proxy statuses become login results.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "feed/AgentConnection.h"
#include "feed/tests/AgentTestSupport.h"
#include "feed/AgentLoginByProxy.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/AgentServer.h"
#include "testing/SocksProxyPeer.h"

namespace {

using Peer = CSocksProxyPeer;

// The peer has to be started first, because its port is read here. The user and password go in for
// each type, even where the peer's script asks for none.
AgentProxyConfig ConfigFor(const Peer& peer, int type) {
    AgentProxyConfig config;
    config.type = type;
    config.port = peer.Port();
    in_addr loopback{};
    ::inet_pton(AF_INET, "127.0.0.1", &loopback);
    // s_addr is already in network byte order and goes in unconverted.
    config.address = loopback.s_addr;
    std::snprintf(config.user, sizeof config.user, "alice");
    std::snprintf(config.password, sizeof config.password, "s3cret");
    return config;
}

Peer::Script Socks4() {
    Peer::Script script;
    script.version = Peer::Version::Socks4;
    return script;
}

// Method 0x02 is the user name and password method of SOCKS5. The pair here has to stay equal to
// the one in ConfigFor, as the tests use the two together.
Peer::Script Socks5WithPassword() {
    Peer::Script script;
    script.method = 0x02;
    script.user = "alice";
    script.password = "s3cret";
    return script;
}

// A fresh install folder with one exchange in the code book, an empty server
// list and a closed connection.
class AgentLoginByProxyTest : public AgentConnectionFixture {
protected:
    void SetUp() override {
        AgentConnectionFixture::SetUp();
        std::filesystem::create_directories(folder.Path() / "CODE");
        // SH is the one market with a line here. The first test's reply allows SH and XX and
        // expects just "001;" in setup.ini, so another line would change what that test means.
        platform::WriteWholeFile((folder.Path() / "CODE" / "codebook.dat").string(), "SH  Shanghai   001\r\n");
    }
};

}  // namespace

TEST_F(AgentLoginByProxyTest, LoginThroughEachKindOfProxyOpensTheConnectionAndCarriesTheFeed) {
    const struct {
        int type;
        Peer::Script script;
    } cases[] = {{4, Socks4()}, {5, Peer::Script{}}, {5, Socks5WithPassword()}};
    for (const auto& c : cases) {
        LoginReplyContent content;
        content.allowedMarkets = {"SH", "XX"};
        content.noticeLines = {"first", "second"};
        CAgentServer server(content);
        ASSERT_TRUE(server.Start());
        Peer peer(c.script);
        ASSERT_TRUE(peer.Start());
        // The refusing entry stands first, so the login has to get past a failed server before it
        // reaches the real one. It is kept in a variable for the comparison of the list's order
        // below.
        const std::string refusing = RefusingEntry();
        // The entries of the previous pass name a server that is gone by now.
        g_AgentServers.Clear();
        g_AgentServers.Append(refusing);
        g_AgentServers.Append(server.Entry());

        ASSERT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, c.type)), 1) << c.type;
        EXPECT_EQ(connection.open, 1);
        EXPECT_EQ(g_bLoggedIn, 1);
        ASSERT_EQ(server.Logins().size(), 1u);
        EXPECT_EQ(server.Logins()[0].m_strUserName, "TRADER");
        // No fixed ids follow, and the list keeps its order.
        EXPECT_EQ(platform::ProfileGetString(platform::InstallPath("setup.ini").string(), "USERINFO", "Power", ""),
                  "001;");
        EXPECT_EQ(platform::ProfileGetString(platform::InstallPath("setup.ini").string(), "USERINFO", "Date", ""),
                  "2027-12-31");
        // Each notice line of the reply ends in a carriage return and line feed in the file, the
        // last one too.
        EXPECT_EQ(ReadInstallFile("Affiche.ini"), "first\r\nsecond\r\n");
        EXPECT_EQ(g_AgentServers.Entries(), (std::vector<std::string>{refusing, server.Entry()}));

        server.SendToClient("feed bytes");
        int input = -1;
        // The bytes arrive some time after they are sent, so the input is polled. The bound of
        // 2000 polls turns bytes that never come into a failed assertion instead of an endless
        // loop.
        for (int poll = 0; poll < 2000 && input != kTcpData; ++poll) input = TCP_Input(&connection);
        ASSERT_EQ(input, kTcpData);
        // The text is taken by the received count, not up to a terminating zero.
        EXPECT_EQ(std::string(connection.buffer.get(), connection.received), "feed bytes");
        // The same record serves the next pass, and opening it while it is still open would give
        // -4.
        EXPECT_EQ(TCP_Close(&connection), kTcpClosed);
    }
}

TEST_F(AgentLoginByProxyTest, ProxyTakingOnlyTheFirstByteOneLogsInOnTheSecondWalk) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    Peer::Script script = Socks5WithPassword();
    // The peer takes just 0x01 as the version byte of the password step. The first walk sends 0x05
    // and is turned away, the second sends 0x01 and gets through.
    script.acceptedAuthVersions = {0x01};
    Peer peer(script);
    ASSERT_TRUE(peer.Start());
    g_AgentServers.Append(server.Entry());

    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), 1);
    const std::vector<std::string> negotiations = peer.Negotiations();
    // With a single server in the list, two negotiations mean that the whole list was walked
    // twice.
    ASSERT_EQ(negotiations.size(), 2u);
    EXPECT_EQ(negotiations[0].substr(5, 1), "\x05");
    EXPECT_EQ(negotiations[1].substr(5, 1), "\x01");
    EXPECT_EQ(server.Logins().size(), 1u);
}

TEST_F(AgentLoginByProxyTest, ProxyRefusingEveryServerGivesConnectionRefusedAfterTwoWalks) {
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    g_AgentServers.Append(RefusingEntry());
    g_AgentServers.Append(RefusingEntry());
    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), STATUS_PCERR_CONNREFUSED);
    // Two servers in each of two walks make four connections, so each attempt connects to the
    // proxy anew.
    EXPECT_EQ(peer.Connections(), 4u);
    EXPECT_EQ(connection.open, 0);
    EXPECT_EQ(g_bLoggedIn, 0);
}

TEST_F(AgentLoginByProxyTest, RecordOfAnotherTypeGivesMinus5WithoutTraffic) {
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    g_AgentServers.Append(RefusingEntry());
    // The type is changed after the fixture has set up the record, and the count of zero below
    // shows that it is checked before the proxy is contacted.
    connection.type = 3;
    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), -5);
    EXPECT_EQ(peer.Connections(), 0u);
}

TEST_F(AgentLoginByProxyTest, OpenConnectionIsLeftOpenAndGivesMinus4) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    g_AgentServers.Append(server.Entry());
    ASSERT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), 1);
    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), -4);
    EXPECT_EQ(connection.open, 1);
    // The count stays at the one connection of the first login, so the second call returns before
    // it reaches the proxy.
    EXPECT_EQ(peer.Connections(), 1u);
}

TEST_F(AgentLoginByProxyTest, FailedExchangesGiveMinus30AndRefusedLoginsTheirCode) {
    // The first five cases carry the good return code 1, so their -30 can come just from the way
    // the reply is delivered. The last reply is well formed and its own code, -7, is handed
    // through.
    const struct {
        CAgentServer::ReplyKind kind;
        int32_t returnCode;
        int16_t result;
    } cases[] = {
        {CAgentServer::ReplyKind::WrongTag, 1, -30},   {CAgentServer::ReplyKind::Oversized, 1, -30},
        {CAgentServer::ReplyKind::Malformed, 1, -30},  {CAgentServer::ReplyKind::CloseAtOnce, 1, -30},
        {CAgentServer::ReplyKind::Silent, 1, -30},     {CAgentServer::ReplyKind::Normal, -7, -7},
    };
    // One second of idle time-out also shortens the wait for the login reply to one second, which
    // keeps the silent case short.
    connection.idleTimeout = 1;
    for (const auto& c : cases) {
        LoginReplyContent content;
        content.returnCode = c.returnCode;
        CAgentServer server(content, c.kind);
        ASSERT_TRUE(server.Start());
        Peer peer(Peer::Script{});
        ASSERT_TRUE(peer.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(server.Entry());
        EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), c.result) << int(c.kind);
        EXPECT_EQ(connection.open, 0);
        EXPECT_EQ(g_bLoggedIn, 0);
    }
}

TEST_F(AgentLoginByProxyTest, UnreachableProxyGivesNoConnection) {
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    AgentProxyConfig config = ConfigFor(peer, 5);
    const std::string refusing = RefusingEntry();
    config.port = std::atoi(refusing.c_str() + refusing.find(':') + 1);
    g_AgentServers.Append(RefusingEntry());
    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), config), STATUS_PCERR_NOCONN);
}

TEST_F(AgentLoginByProxyTest, ZeroHostEndsTheWalkWithThePreviousResult) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    Peer peer(Peer::Script{});
    ASSERT_TRUE(peer.Start());
    g_AgentServers.Append(RefusingEntry());
    // The first entry leaves "connection refused" as the result so far. The zero host then stops
    // the walk with that result, and the good server behind it sees no login.
    g_AgentServers.Append("0.0.0.0:1888");
    g_AgentServers.Append(server.Entry());
    EXPECT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), STATUS_PCERR_CONNREFUSED);
    EXPECT_TRUE(server.Logins().empty());
}

TEST_F(AgentLoginByProxyTest, ProxyPasswordNeverReachesTheLogs) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    Peer peer(Socks5WithPassword());
    ASSERT_TRUE(peer.Start());
    // A refused attempt ahead of the good one puts the failure path's log lines under the check as
    // well.
    g_AgentServers.Append(RefusingEntry());
    g_AgentServers.Append(server.Entry());
    ASSERT_EQ(TCP_OpenByProxy(&connection, Request(), ConfigFor(peer, 5)), 1);
    size_t logFiles = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder.Path() / "Log")) {
        const std::string text = platform::ReadWholeFile(file.path().string()).value_or("");
        ++logFiles;
        // Finding the proxy trace in the file shows that the missing password is not merely the
        // sign of an empty or unreadable log.
        EXPECT_NE(text.find("ProxyConnect"), std::string::npos);
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << file.path();
    }
    // Without this count an empty log folder would pass the test.
    EXPECT_GT(logFiles, 0u);
}

TEST(ProxyStageResultTest, ProxyStatusesMapToConnectionResults) {
    // Statuses 1 to 8 give -(13 + status), so 8 gives -21, and 10 to 16 give -(12 + status), so 16
    // gives -28. Status 9 falls outside both runs with -29, 17 is success, -1 is a failed
    // exchange, and the unlisted 0 and 99 fall back to -13.
    const std::pair<int, int16_t> cases[] = {
        {17, 1},   {1, -14},  {2, -15},  {3, -16},  {4, -17},  {5, -18},  {6, -19},  {7, -20},  {8, -21},  {9, -29},
        {10, -22}, {11, -23}, {12, -24}, {13, -25}, {14, -26}, {15, -27}, {16, -28}, {-1, -30}, {0, -13}, {99, -13},
    };
    for (const auto& [status, result] : cases) EXPECT_EQ(GetErrorTypeNum(status), result) << status;
}
