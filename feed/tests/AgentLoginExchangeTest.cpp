// The one login exchange under both ways to the server: directly and through
// each kind of proxy, the same whole reads and the same reply time-out.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "feed/AgentLoginByProxy.h"
#include "feed/AgentLoginExchange.h"
#include "feed/tests/AgentTestSupport.h"
#include "testing/AgentServer.h"
#include "testing/SocksProxyPeer.h"

namespace {

using Peer = CSocksProxyPeer;

// A login to one server, directly or through a proxy peer the case starts.
struct Transport {
    // Goes into the failure messages, since one loop runs each transport.
    const char* name;
    int proxyType;  // 0 direct, 4 or 5 through a proxy of that version
};

// Gives the tests one LogIn for each transport. The proxy peer is a member and not a local of
// LogIn, because the feed bytes read after the login still pass through it.
class AgentLoginExchange : public AgentConnectionFixture {
protected:
    int16_t LogIn(const Transport& transport, const CAgentServer& server) {
        g_AgentServers.Clear();
        g_AgentServers.Append(server.Entry());
        // The direct way returns before a peer is made.
        if (transport.proxyType == 0) return TCP_Open(&connection, Request());
        Peer::Script script;
        if (transport.proxyType == 4) script.version = Peer::Version::Socks4;
        // Replacing the pointer destroys the peer of the previous pass, so a connection through it
        // should be closed by then.
        peer = std::make_unique<Peer>(script);
        EXPECT_TRUE(peer->Start());
        // User and password stay at their defaults, to go with the peer's default script, which
        // sets none either.
        AgentProxyConfig config;
        config.type = transport.proxyType;
        config.port = peer->Port();
        in_addr loopback{};
        ::inet_pton(AF_INET, "127.0.0.1", &loopback);
        config.address = loopback.s_addr;
        return TCP_OpenByProxy(&connection, Request(), config);
    }
    std::unique_ptr<Peer> peer;
};

constexpr Transport kTransports[] = {{"direct", 0}, {"SOCKS4", 4}, {"SOCKS5", 5}};

}  // namespace

TEST_F(AgentLoginExchange, AReplyInShortPiecesIsReadWholeOverEveryTransport) {
    for (const Transport& transport : kTransports) {
        LoginReplyContent content;
        content.noticeLines = {"a notice long enough to come in many pieces"};
        // The server sends its reply a little at a time, so a login that took its first read for
        // the whole reply would fail here. The long notice makes for many pieces.
        CAgentServer server(content, CAgentServer::ReplyKind::Trickled);
        ASSERT_TRUE(server.Start());
        ASSERT_EQ(LogIn(transport, server), kTcpOpened) << transport.name;
        EXPECT_EQ(connection.open, 1) << transport.name;
        EXPECT_EQ(g_bLoggedIn, 1) << transport.name;
        EXPECT_EQ(ReadInstallFile("Affiche.ini"), "a notice long enough to come in many pieces\r\n") << transport.name;
        // Bytes sent after the login must still arrive as feed data, which shows that the
        // connection is usable once the reply has been read.
        server.SendToClient("feed");
        int input = -1;
        for (int poll = 0; poll < 2000 && input != kTcpData; ++poll) input = TCP_Input(&connection);
        EXPECT_EQ(input, kTcpData) << transport.name;
        TCP_Close(&connection);
        // Left at 1, the flag would let the next pass meet its check without having logged in.
        g_bLoggedIn = 0;
    }
}

TEST_F(AgentLoginExchange, ASilentOrClosingServerFailsTheLoginOverEveryTransport) {
    // Cuts the reply wait to 1000 ms. The silent server is met once for each of the three
    // transports, so a longer wait would be paid three times or more.
    connection.idleTimeout = 1;
    for (const Transport& transport : kTransports) {
        for (CAgentServer::ReplyKind kind : {CAgentServer::ReplyKind::Silent, CAgentServer::ReplyKind::CloseAtOnce}) {
            CAgentServer server({}, kind);
            ASSERT_TRUE(server.Start());
            // The silent server's wait ends at the reply time-out, not never.
            EXPECT_EQ(LogIn(transport, server), -30) << transport.name << " " << static_cast<int>(kind);
            EXPECT_EQ(connection.open, 0) << transport.name;
            EXPECT_EQ(g_bLoggedIn, 0) << transport.name;
            // At least one, so repeated attempts pass too. What counts is that the login failed
            // while waiting for the reply and not while connecting.
            EXPECT_GE(server.Logins().size(), 1u) << transport.name << ": the request reached the server";
        }
    }
}

// The login reply waits 15 s at most, whatever the link's idle time-out.
TEST(AgentLoginReplyWait, IsItsOwnAndNeverTheTwoMinuteIdleTimeOut) {
    // The idle time-out is in seconds and the wait in milliseconds, capped at 15000. So 120 is cut
    // to 15000, 15 just meets the cap and 1 gives 1000, while 0 gives the full cap and not an
    // endless or empty wait.
    const struct {
        int16_t idleTimeout;
        int waitMs;
    } cases[] = {{120, 15000}, {0, 15000}, {15, 15000}, {1, 1000}};
    for (const auto& c : cases) {
        TCP_CONNECTION connection;
        connection.idleTimeout = c.idleTimeout;
        EXPECT_EQ(LoginReplyTimeoutMs(connection), c.waitMs) << c.idleTimeout;
    }
}

TEST(AgentServerEntry, SplitsHostAndPortAtTheColon) {
    // The port 0 is ambiguous, so hasPort is what tells "host:" from a plain host. Reading the
    // port stops at the first character that is no digit, so "12x" gives 12, and an empty host is
    // passed on as it is.
    const struct {
        const char* entry;
        const char* host;
        long port;
        bool hasPort;
    } cases[] = {{"10.0.0.7:1888", "10.0.0.7", 1888, true},
                 {"10.0.0.7", "10.0.0.7", 0, false},
                 {":1888", "", 1888, true},
                 {"host:", "host", 0, true},
                 {"host:12x", "host", 12, true}};
    for (const auto& c : cases) {
        const AgentServerEntry parsed = ParseAgentServerEntry(c.entry);
        EXPECT_EQ(parsed.host, c.host) << c.entry;
        EXPECT_EQ(parsed.port, c.port) << c.entry;
        EXPECT_EQ(parsed.hasPort, c.hasPort) << c.entry;
    }
}
