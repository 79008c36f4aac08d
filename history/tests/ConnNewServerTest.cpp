/*
 * Tests the exchange with a history server against a scripted local peer, directly and through a
 * proxy peer, and the walk over the server list with lambdas in place of connections. The exchange
 * tests set a fault on the peer, run one request through the fixture and compare the length, the
 * outcome and the buffer. The walk tests record which addresses are tried and in what order the
 * list is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "history/ConnNewServer.h"
#include "history/HistoryServerList.h"
#include "testing/HistoryServerPeer.h"
#include "testing/SocksProxyPeer.h"

namespace {

using Fault = CHistoryServerPeer::Fault;

// One peer serving 600 minute bars of one code, and a full-size reply buffer.
class HistoryExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // 600 bars are more than the 500 that fit in one page, so a normal reply is a full page.
        m_peer.SetBars("000001", SERIES_MINUTE,
                       CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20191101150000", 600, 1000, 7));
        ASSERT_TRUE(m_peer.Start());
        m_reply = std::make_unique<char[]>(kHistoryReplyCapacity);
    }
    // Sends one direct request for minute bars and returns the received length, which is 0 when
    // the exchange fails. The reply stays in m_reply for the test to inspect.
    int Exchange(CConnNewServer& connection) {
        connection.SetDirectFlag(1);
        const int32_t code = connection.GetRequestCode(SERIES_MINUTE);
        EXPECT_EQ(connection.BuildDirectRequest("000001", "20191101150100", 1, code), 1);
        return connection.Transact(m_reply.get(), kHistoryReplyCapacity, "127.0.0.1", m_peer.Port());
    }
    CHistoryServerPeer m_peer;
    std::unique_ptr<char[]> m_reply;
};

TEST_F(HistoryExchange, AWholePageComesBackAsItsHeadAnnounces) {
    CConnNewServer connection;
    const int received = Exchange(connection);
    // A head of 34 bytes and 500 records of 46 bytes: 23034 bytes, although the peer holds 600
    // bars.
    EXPECT_EQ(received, 34 + 500 * 46);
    EXPECT_EQ(connection.ReceivedLength(), received);
    EXPECT_TRUE(IsUsableHistoryReply(m_reply.get(), received));
    ASSERT_EQ(m_peer.RequestCount(), 1u);
    const HistoryPeerRequest request = m_peer.Requests().front();
    // This is what GetRequestCode gives for minute bars once the direct flag is set.
    EXPECT_EQ(request.requestCode, 160013);
    EXPECT_EQ(request.code, "000001");
    EXPECT_EQ(request.direction, 1);
}

// No fault hands on a byte: each ends in its own outcome, with the buffer
// cleared. Before, a cut or lying reply came back as bytes received, and a
// held one waited out the whole receive time and counted as an answer.
TEST_F(HistoryExchange, EveryScriptedFaultEndsInItsOwnOutcomeWithNothingHandedOn) {
    using Outcome = CConnNewServer::Outcome;
    constexpr int kWhole = 34 + 500 * 46;
    struct Case {
        const char* name;
        Fault fault;
        int64_t parameter;
        Outcome outcome;
    };
    // The parameter depends on the fault: for a wrong total length it is the length announced, for
    // the closing and holding faults the number of bytes sent first. Both 20, inside the head, and
    // 34, exactly the head, are tried, as the announced length is known only in the second case.
    const Case cases[] = {
        {"silence", Fault::Silence, 0, Outcome::Silent},
        {"cut reply", Fault::CutReply, 0, Outcome::Cut},
        {"bad magic", Fault::BadMagic, 0, Outcome::Whole},
        {"announces more than it sends", Fault::WrongTotalLength, kWhole + 100, Outcome::Cut},
        {"announces a negative length", Fault::WrongTotalLength, -5, Outcome::Refused},
        {"announces less than its head", Fault::WrongTotalLength, 20, Outcome::Refused},
        {"larger than the buffer", Fault::Oversized, kHistoryReplyCapacity + 1, Outcome::Refused},
        {"closes after 20 bytes", Fault::CloseAfterBytes, 20, Outcome::Cut},
        {"closes after the head", Fault::CloseAfterBytes, 34, Outcome::Cut},
        {"holds after 12 bytes of the head", Fault::HoldAfterBytes, 12, Outcome::Held},
        {"holds after the head", Fault::HoldAfterBytes, 34, Outcome::Held},
    };
    for (const Case& c : cases) {
        m_peer.SetFault(c.fault, c.parameter, 1);
        CConnNewServer connection;
        // A short silence wait keeps the silent and held cases from slowing the run.
        connection.Transport().SetSilenceTimeout(300);
        const int received = Exchange(connection);
        EXPECT_EQ(connection.LastOutcome(), c.outcome) << c.name;
        // A bad magic does not stop the transport: the length is right and the bytes are handed
        // on, and it is IsUsableHistoryReply that turns the reply down.
        if (c.outcome == Outcome::Whole) {
            EXPECT_EQ(received, kWhole) << c.name;
            EXPECT_FALSE(IsUsableHistoryReply(m_reply.get(), received)) << c.name;
            continue;
        }
        EXPECT_EQ(received, 0) << c.name;
        // All cases share one buffer, and the bad-magic case fills it, so zeros in the cases after
        // it show that the exchange cleared it.
        EXPECT_EQ(std::count(m_reply.get(), m_reply.get() + 64, '\0'), 64) << c.name;
        // A silent or held server must reach the walk as kSilentServer; a cut or refused reply
        // stays a plain 0.
        const bool movesOn = c.outcome == Outcome::Silent || c.outcome == Outcome::Held;
        EXPECT_EQ(connection.WalkResult(received), movesOn ? kSilentServer : 0) << c.name;
    }
}

// A server that drips its reply a byte at a time, each byte within the
// silence wait, is left at the whole-reply bound.
TEST_F(HistoryExchange, ADrippedReplyEndsAtTheWholeReplyBound) {
    m_peer.SetFault(Fault::Drip, 20, 1);
    CConnNewServer connection;
    // The silence wait is far longer than the reply bound, so only the bound can end this
    // exchange.
    connection.Transport().SetSilenceTimeout(5000);
    connection.Transport().SetReplyTimeout(300);
    EXPECT_EQ(Exchange(connection), 0);
    EXPECT_EQ(connection.LastOutcome(), CConnNewServer::Outcome::Held);
    EXPECT_EQ(connection.WalkResult(0), kSilentServer);
}

// Bytes a server sends past the length its head announces are not the reply.
TEST_F(HistoryExchange, AReplyIsAsLongAsItsHeadAnnounces) {
    // The head announces one record, 34 + 46 = 80 bytes, while the peer has a full page to send.
    m_peer.SetFault(Fault::WrongTotalLength, 34 + 46, 1);
    CConnNewServer connection;
    connection.Transport().SetSilenceTimeout(300);
    EXPECT_EQ(Exchange(connection), 34 + 46);
    EXPECT_EQ(connection.ReceivedLength(), 34 + 46);
    EXPECT_TRUE(IsUsableHistoryReply(m_reply.get(), 34 + 46));
    // The next 460 bytes, room for ten records, must still be zero: the surplus never reached the
    // buffer.
    EXPECT_EQ(std::count(m_reply.get() + 34 + 46, m_reply.get() + 34 + 46 + 460, '\0'), 460);
}

TEST_F(HistoryExchange, ARefusedReplyLeavesNothingInTheBuffer) {
    // One byte over the capacity is the smallest length that has to be refused.
    m_peer.SetFault(Fault::Oversized, kHistoryReplyCapacity + 1, 1);
    CConnNewServer connection;
    EXPECT_EQ(Exchange(connection), 0);
    EXPECT_EQ(connection.ReceivedLength(), 0);
    const std::vector<char> zeros(64, '\0');
    EXPECT_EQ(std::memcmp(m_reply.get(), zeros.data(), zeros.size()), 0);
}

TEST_F(HistoryExchange, NoServerGivesZero) {
    // The port is read while the peer still runs; after Stop nothing listens on it and the
    // connection fails.
    const uint16_t port = m_peer.Port();
    m_peer.Stop();
    CConnNewServer connection;
    connection.BuildDirectRequest("000001", "20191101150100", 1, 160013);
    EXPECT_EQ(connection.Transact(m_reply.get(), kHistoryReplyCapacity, "127.0.0.1", port), 0);
}

// The proxy peer counts connections and the history peer counts requests, so each case shows how
// far an exchange got.
TEST_F(HistoryExchange, ThroughTheAgentProxyOnlyTheRightCredentialsReachTheServer) {
    CSocksProxyPeer::Script script;
    // Method 2 of SOCKS5 is the user name and password login.
    script.method = 0x02;
    script.user = "trader";
    script.password = "secret";
    script.acceptedAuthVersions = {0x01};  // a strict proxy: the standard sub-negotiation version only
    CSocksProxyPeer proxy(script);
    ASSERT_TRUE(proxy.Start());
    struct Case {
        const char* name;
        std::string password;
        bool answered;
        size_t proxyConnections;
    };
    // The 64-character password is turned down before any connection is made. The exchange then
    // fails without falling back to a direct connection, since the history peer sees no request
    // either.
    const Case cases[] = {{"right password", "secret", true, 1},
                          {"wrong password", "guess", false, 1},
                          {"password too long for its field", std::string(64, 'x'), false, 0}};
    // The proxy counts over all cases, so the expected value is a running total: 1, 2 and again 2.
    size_t connections = 0;
    for (const Case& c : cases) {
        HISTORY_PROXY_SETTINGS settings;
        const HistoryProxyChoice choice =
            FillHistoryProxySettings(true, 1, "127.0.0.1", proxy.Port(), "trader", c.password, settings);
        CConnNewServer connection;
        connection.SetProxy(choice, settings);
        const size_t requestsBefore = m_peer.RequestCount();
        const int received = Exchange(connection);
        EXPECT_EQ(received > 0, c.answered) << c.name;
        EXPECT_EQ(m_peer.RequestCount() - requestsBefore, c.answered ? 1u : 0u) << c.name;
        connections += c.proxyConnections;
        EXPECT_EQ(proxy.Connections(), connections) << c.name;
    }
    HISTORY_PROXY_SETTINGS unused;
    // With the first argument false the choice is Direct, even though every other field is empty.
    EXPECT_EQ(FillHistoryProxySettings(false, 1, "", 0, "", "", unused), HistoryProxyChoice::Direct);
}

TEST(HistoryServerWalk, SkipsUnusableEntriesAndMovesTheAnsweringServerFirst) {
    CHistoryServerList list;
    // The first entry has no host and the second has port 0, so neither may be tried.
    list.Set({":7000", "127.0.0.1:0", "first:1", "second:2", "127.0.0.1:3"});
    std::vector<std::string> tried;
    const auto exchange = [&](const char* address, int port) {
        tried.push_back(std::string(address) + ":" + std::to_string(port));
        // Only the entry with port 3 answers; the others return 0 as failed exchanges.
        return port == 3 ? 100 : 0;
    };
    EXPECT_EQ(WalkHistoryServers(list, ServerWalkPolicy{}, exchange), 100);
    // The default policy tries a failing server three times before it goes on to the next.
    const std::vector<std::string> expectedTries = {"first:1", "first:1", "first:1", "second:2", "second:2",
                                                    "second:2", "127.0.0.1:3"};
    EXPECT_EQ(tried, expectedTries);
    // The answering entry changes places with the first one; those in between keep their
    // positions, so ":7000" ends up last.
    const std::vector<std::string> reordered = {"127.0.0.1:3", "127.0.0.1:0", "first:1", "second:2", ":7000"};
    EXPECT_EQ(list.Entries(), reordered);
}

TEST(HistoryServerWalk, ARefreshMovesTheFirstServerToTheEndOfALongerList) {
    struct Case {
        std::vector<std::string> before, after;
    };
    // Lists of one entry and of none must come back unchanged.
    const Case cases[] = {{{"a:1", "b:2", "c:3"}, {"b:2", "c:3", "a:1"}}, {{"a:1"}, {"a:1"}}, {{}, {}}};
    for (const Case& c : cases) {
        CHistoryServerList list;
        list.Set(c.before);
        list.RotateFirstToEnd();
        EXPECT_EQ(list.Entries(), c.after) << c.before.size();
    }
}

TEST(HistoryServerWalk, AValidatingWalkTriesOnlyDottedAddressesOnceAndCanKeepTheOrder) {
    CHistoryServerList list;
    list.Set({"first:1", "127.0.0.2:2", "127.0.0.1:3"});
    std::vector<std::string> tried, failed;
    // One try per server, dotted addresses only, and the last field false so that the list keeps
    // its order.
    const ServerWalkPolicy policy{1, true, true, false};
    const int received = WalkHistoryServers(
        list, policy,
        [&](const char* address, int port) {
            tried.push_back(address);
            return port == 3 ? 50 : 0;
        },
        [&](const std::string& entry) { failed.push_back(entry); });
    EXPECT_EQ(received, 50);
    EXPECT_EQ(tried, (std::vector<std::string>{"127.0.0.2", "127.0.0.1"}));
    // The failure callback gets the one server that was tried without success, not the skipped
    // host name and not the server that answered.
    EXPECT_EQ(failed, (std::vector<std::string>{"127.0.0.2:2"}));
    // The third entry answered, yet the first stays in front because reordering is off.
    EXPECT_EQ(list.Entries().front(), "first:1");
}

}  // namespace
