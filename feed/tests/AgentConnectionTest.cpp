/*
 * Exercises opening, reading, writing and closing an agent connection against servers inside the
 * test process. TCP_Open walks g_AgentServers and returns 1 once a server accepts the login; other
 * values tell why no link was made. An accepted reply is spread over g_AgentLogin, setup.ini,
 * Affiche.ini and the news category filter, and GetUserInforCentury later turns the stored market
 * numbers back into exchange names through the codebook. TCP_Input judges silence by
 * g_dwLastDataTick, which one test sets by hand instead of waiting. The last tests cover the
 * loading of the server list and its address check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "feed/AgentConnection.h"
#include "feed/LoginAgentRep.h"
#include "feed/tests/AgentTestSupport.h"
#include "feed/AgentLoginResults.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/FeedFlags.h"
#include "market/NewsTitleList.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TestSupport.h"
#include "testing/AgentServer.h"

namespace {

// A fresh install folder, an empty server list and a closed connection.
class AgentConnectionTest : public AgentConnectionFixture {
protected:
    // The news filter is process-wide and a login changes it, so it is reset here along with what
    // the base fixture prepares.
    void SetUp() override {
        AgentConnectionFixture::SetUp();
        SetNewsCategoryFilter("");
    }
};

}  // namespace

// The same code comes back for a malformed reply or a silent server, so -30 alone does not tell an
// empty list from a failed attempt.
TEST_F(AgentConnectionTest, EmptyServerListGivesMinus30) { EXPECT_EQ(TCP_Open(&connection, Request()), -30); }

TEST_F(AgentConnectionTest, RefusingFirstServerFallsThroughToTheSecondWhichBecomesFirst) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    const std::string refusing = RefusingEntry();
    g_AgentServers.Append(refusing);
    g_AgentServers.Append(server.Entry());
    EXPECT_EQ(TCP_Open(&connection, Request()), 1);
    // The server that accepted moves to the front, so the next walk without rotation meets it
    // first.
    EXPECT_EQ(g_AgentServers.Entries(), (std::vector<std::string>{server.Entry(), refusing}));
    EXPECT_EQ(g_bLoggedIn, 1);
    EXPECT_EQ(connection.open, 1);
    ASSERT_EQ(server.Logins().size(), 1u);
    EXPECT_EQ(server.Logins()[0].m_strUserName, "TRADER");
    EXPECT_EQ(server.Logins()[0].m_strPasswordDigest.size(), 40u);
    EXPECT_EQ(g_AgentLogin.ServerLabel(), "(1)");
    // An open connection is not opened again: the call gives -4 although a willing server heads
    // the list.
    EXPECT_EQ(TCP_Open(&connection, Request()), -4);
}

// A refusal does not end the walk. Both servers see one login, and the refusal code comes back
// with the connection closed again.
TEST_F(AgentConnectionTest, TheLastAttemptDecidesTheResult) {
    LoginReplyContent wrongPassword;
    wrongPassword.returnCode = -7;
    CAgentServer first(wrongPassword), second(wrongPassword);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    g_AgentServers.Append(first.Entry());
    g_AgentServers.Append(second.Entry());
    EXPECT_EQ(TCP_Open(&connection, Request()), -7);
    EXPECT_EQ(connection.open, 0);
    EXPECT_EQ(g_bLoggedIn, 0);
    EXPECT_EQ(first.Logins().size(), 1u);
    EXPECT_EQ(second.Logins().size(), 1u);
}

// All three servers refuse, so the walk has to visit the whole list: it starts at index 1, goes on
// to 2 and wraps round to 0.
TEST_F(AgentConnectionTest, RotationBeginsTheWalkAtTheSecondEntry) {
    LoginReplyContent refused;
    refused.returnCode = -8;
    CAgentServer servers[3] = {CAgentServer(refused), CAgentServer(refused), CAgentServer(refused)};
    std::atomic<int> sequence{0};
    // -1 marks a server that was never asked, which the expected positions below would then
    // expose.
    int order[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(servers[i].Start());
        servers[i].OnLogin([&, i](const CLoginAgentReq&) { order[i] = sequence++; });
        g_AgentServers.Append(servers[i].Entry());
    }
    g_bRotateServers = 1;
    EXPECT_EQ(TCP_Open(&connection, Request()), -8);
    // The flag is process-wide; left at 1 it would change where later walks begin.
    g_bRotateServers = 0;
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(order[0], 2);
}

// None of these replies yields a usable return code, so the result is the general -30 and not a
// refusal code such as -7. The list is cleared each time to leave the current server as the sole
// entry.
TEST_F(AgentConnectionTest, BadRepliesFailTheAttempt) {
    for (CAgentServer::ReplyKind kind : {CAgentServer::ReplyKind::WrongTag, CAgentServer::ReplyKind::Oversized,
                                         CAgentServer::ReplyKind::Malformed, CAgentServer::ReplyKind::CloseAtOnce}) {
        CAgentServer server({}, kind);
        ASSERT_TRUE(server.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(server.Entry());
        EXPECT_EQ(TCP_Open(&connection, Request()), -30) << static_cast<int>(kind);
        EXPECT_EQ(connection.open, 0);
    }
}

TEST_F(AgentConnectionTest, ServerThatNeverAnswersFailsTheAttemptAfterTheIdleTimeOut) {
    CAgentServer server({}, CAgentServer::ReplyKind::Silent);
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    // One second, which bounds the wait for a reply that never comes.
    connection.idleTimeout = 1;
    EXPECT_EQ(TCP_Open(&connection, Request()), -30);
    EXPECT_EQ(connection.open, 0);
}

// The two kinds of bad entry differ in result: no colon leaves 0, nothing before the colon gives
// -30. Neither is success, which is 1, so a caller must not treat 0 as connected.
TEST_F(AgentConnectionTest, EntriesWithoutAPortOrHostAreSkipped) {
    g_AgentServers.Append("127.0.0.1");
    EXPECT_EQ(TCP_Open(&connection, Request()), 0);
    g_AgentServers.Clear();
    g_AgentServers.Append(":1888");
    EXPECT_EQ(TCP_Open(&connection, Request()), -30);
}

TEST_F(AgentConnectionTest, SuccessfulLoginStoresWhatTheReplyGrants) {
    // The codebook has to be in place before the login, because the reply's market names are
    // turned into numbers through it as the reply is stored.
    platform::CreateFolders(platform::InstallPath("CODE").string());
    platform::WriteWholeFile(platform::InstallPath("CODE/codebook.dat").string(),
                             "SHSE 上海证券交易所       001\r\nNYMX 纽约商品交易所       064\r\n");
    LoginReplyContent content;
    content.expiryDate = "2027-1-31";
    content.allowedMarkets = {"NYMX", "XXXX", "SHSE"};
    content.noticeLines = {"系统维护", "second"};
    content.accountManager = "Li,010-1,139,li@x,msn,qq,";
    content.newsCategories = {"01", "07"};
    CAgentServer server(content);
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    ASSERT_EQ(TCP_Open(&connection, Request()), 1);
    // In the reply's order NYMX becomes 064 and SHSE 001, while XXXX has no codebook line and
    // drops out. The six numbers after them are added for every account.
    EXPECT_EQ(g_AgentLogin.AllowedMarkets(), "064;001;35;36;40;91;57;189;");
    EXPECT_EQ(g_AgentLogin.LoginDate(), "2027-1-31");
    EXPECT_EQ(g_AgentLogin.AccountManager()[1], "010-1");
    const std::string setup = platform::InstallPath("setup.ini").string();
    EXPECT_EQ(platform::ProfileGetString(setup, "USERINFO", "Date", ""), "2027-1-31");
    EXPECT_EQ(platform::ProfileGetString(setup, "USERINFO", "Power", ""), "064;001;35;36;40;91;57;189;");
    EXPECT_EQ(ReadInstallFile("Affiche.ini"), "系统维护\r\nsecond\r\n");
    EXPECT_EQ(NewsCategoryFilter(), "01,07,");
    std::vector<std::string> exchanges;
    GetUserInforCentury(exchanges);
    // The way back: 064 and 001 find their names again, and the added numbers, which have no line
    // in this codebook, give none.
    EXPECT_EQ(exchanges, (std::vector<std::string>{"NYMX", "SHSE"}));
    EXPECT_EQ(LookupCodebookLine("SHSE"), "001");
    EXPECT_EQ(LookupCodebookLine("HKEX"), "");
}

// "064;;001;" splits into 064, an empty piece and 001, and must give two names, not three. The
// list is stored directly, so no server or login is needed.
TEST_F(AgentConnectionTest, TheAllowedExchangesSkipEmptyPiecesOfTheList) {
    platform::CreateFolders(platform::InstallPath("CODE").string());
    platform::WriteWholeFile(platform::InstallPath("CODE/codebook.dat").string(),
                             "SHSE 上海证券交易所       001\r\nNYMX 纽约商品交易所       064\r\n");
    const struct {
        const char* allowed;
        std::vector<std::string> exchanges;
    } cases[] = {{"064;;001;", {"NYMX", "SHSE"}}, {";001;", {"SHSE"}}, {"064;;", {"NYMX"}}, {";;", {}}};
    for (const auto& c : cases) {
        g_AgentLogin.Store(CLoginAgentRep{}, c.allowed);
        std::vector<std::string> exchanges;
        GetUserInforCentury(exchanges);
        EXPECT_EQ(exchanges, c.exchanges) << c.allowed;
    }
}

// This test writes no codebook, so QQQQ matches nothing and just the added numbers remain. The
// login itself still succeeds.
TEST_F(AgentConnectionTest, UnknownMarketsLeaveOnlyTheMarketsEveryAccountSees) {
    LoginReplyContent content;
    content.allowedMarkets = {"QQQQ"};
    CAgentServer server(content);
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    ASSERT_EQ(TCP_Open(&connection, Request()), 1);
    EXPECT_EQ(g_AgentLogin.AllowedMarkets(), "35;36;40;91;57;189;");
    EXPECT_EQ(ReadInstallFile("Affiche.ini"), "");
}

TEST_F(AgentConnectionTest, InputSendAndCloseMoveBytesOverTheOpenLink) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    ASSERT_EQ(TCP_Open(&connection, Request()), 1);
    // -1 means that nothing is waiting; the link is still good.
    EXPECT_EQ(TCP_Input(&connection), -1);

    // The literal is split because f, e and d are hex digits and would otherwise be read as part
    // of the \xFF escape. The loop below polls for up to 400 times 5 ms, about 2 seconds.
    server.SendToClient("\xFF" "feed\x00");
    int result = -1;
    for (int i = 0; i < 400 && result != kTcpData; ++i) {
        result = TCP_Input(&connection);
        if (result != kTcpData) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(result, kTcpData);
    EXPECT_EQ(std::string(connection.buffer.get(), connection.received), "\xFF" "feed");

    EXPECT_EQ(TCP_Send(&connection, "subscribe", 9), kTcpSent);
    EXPECT_TRUE(server.WaitForReceived(9, 5000));
    EXPECT_EQ(server.Received(), "subscribe");
    EXPECT_EQ(TCP_Send(&connection, nullptr, 0), -6);

    // Codes have to be read per function: -1 from TCP_Close means already closed, while from
    // TCP_Input it means no data yet.
    EXPECT_EQ(TCP_Close(&connection), kTcpClosed);
    EXPECT_EQ(TCP_Close(&connection), -1);
    EXPECT_EQ(TCP_Input(&connection), -3);
    EXPECT_EQ(TCP_Send(&connection, "x", 1), -2);
}

TEST_F(AgentConnectionTest, SilenceLongerThanTheIdleTimeOutIsADeadLink) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    connection.idleTimeout = 120;
    ASSERT_EQ(TCP_Open(&connection, Request()), 1);
    // Moving the last-data tick back stands in for two minutes of waiting. 119 seconds of silence
    // is within the limit of 120 and 121 is past it. The tick is set after TCP_Open, so the
    // login's own traffic cannot overwrite it.
    g_dwLastDataTick = platform::TickCountMs() - 119 * 1000;
    EXPECT_EQ(TCP_Input(&connection), -1);
    g_dwLastDataTick = platform::TickCountMs() - 121 * 1000;
    EXPECT_EQ(TCP_Input(&connection), -4);
}

// Data a moment ago, so only the close itself can end the link.
TEST_F(AgentConnectionTest, APeerThatClosedIsADeadLinkAtOnce) {
    CAgentServer server;
    ASSERT_TRUE(server.Start());
    g_AgentServers.Append(server.Entry());
    // Far longer than the 5 seconds inputUntil can wait, so the idle time-out cannot be what ends
    // the link.
    connection.idleTimeout = 120;
    ASSERT_EQ(TCP_Open(&connection, Request()), 1);
    server.SendToClient("last bytes");
    auto inputUntil = [this](auto done) {
        int result = -1;
        for (int i = 0; i < 1000 && !done(result); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            result = TCP_Input(&connection);
        }
        return result;
    };
    ASSERT_EQ(inputUntil([](int result) { return result != -1; }), kTcpData);
    server.CloseClient();
    // -2 is the peer's close, distinct from the -4 of an idle time-out.
    EXPECT_EQ(inputUntil([](int result) { return result != -1; }), -2);
    EXPECT_LT(platform::TickCountMs() - g_dwLastDataTick, 120 * 1000);
}

// Server0 and Server4 pass, each cut at its first comma, so "b,c" is dropped. Server1 has no
// comma, Server2 a host name instead of a dotted address, and Server3 nothing before its comma.
TEST_F(AgentConnectionTest, ServerListLoadsOnlyEntriesWithACommaAndAValidAddress) {
    const std::string file = platform::InstallPath("SERVER.INI").string();
    platform::ProfileWriteInt(file, "ServerList", "nNum", 5);
    platform::ProfileWriteString(file, "ServerList", "Server0", "10.0.0.1:1888,主站");
    platform::ProfileWriteString(file, "ServerList", "Server1", "10.0.0.2:1888");
    platform::ProfileWriteString(file, "ServerList", "Server2", "host.example:1888,name");
    platform::ProfileWriteString(file, "ServerList", "Server3", ",10.0.0.4:1888");
    platform::ProfileWriteString(file, "ServerList", "Server4", "192.168.1.20:7000,b,c");
    CAgentServerList list;
    LoadAgentServerList(list);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"10.0.0.1:1888", "192.168.1.20:7000"}));
}

TEST(IsValidIPv4, AcceptsDottedAddressesByItsRules) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"10.0.0.1", true},       {"192.168.100.200", true}, {"300.1.1.1", true},
                          {"0.1.1.1", false},       {"1.1.1", false},          {"1.1.1.1.1", false},
                          {"1.1.1.", false},        {"1.1.1.1234", false},     {"1.a.1.1", false},
                          {"1.00.1.1", false},      {"1.1.1.1", false},        {"255.255.255.2555", false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidIPv4(c.text), c.valid) << c.text;
}
