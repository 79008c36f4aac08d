/*
 * Checks what the agent server keeps of the bytes sent while no client is connected, and what a
 * terminal receives once it logs in. The fixture starts a server and makes it the sole entry of
 * the shared g_AgentServers list. Each test sets the limit and queues its calls before TCP_Open,
 * then polls the connection and compares the bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "feed/AgentConnection.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "platform/TestSupport.h"
#include "testing/AgentServer.h"

namespace {

CLoginAgentReq Login() {
    CLoginAgentReq request;
    request.m_strUserName = "TRADER";
    request.m_strPasswordDigest = PasswordDigest("secret");
    request.m_strMachineId = "0A1B2C3D4E5F";
    return request;
}

// A terminal's connection to the server: logs in, then collects what arrives.
class AgentServerQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(server.Entry());
        connection.idleTimeout = 5;
    }
    // The server list is global, so it is emptied here to keep this server's entry out of later
    // tests.
    void TearDown() override {
        TCP_Close(&connection);
        g_AgentServers.Clear();
    }
    // Polls at most 2000 times, so a silent server ends in a short string that fails the caller's
    // comparison instead of a hang. A result below -1 stops early; others are polled again.
    std::string ReceiveAtLeast(size_t count) {
        std::string bytes;
        for (int pass = 0; pass < 2000 && bytes.size() < count; ++pass) {
            const int result = TCP_Input(&connection);
            if (result == kTcpData) bytes.append(connection.buffer.get(), connection.received);
            if (result < -1) break;
        }
        return bytes;
    }
    static std::string Chunk(int number) {
        std::string chunk = "[" + std::to_string(number) + "]";
        chunk.resize(100, '.');
        return chunk;
    }

    platform::ScopedInstallFolder folder;
    CAgentServer server;
    TCP_CONNECTION connection;
};

}  // namespace

// 500 calls of 100 bytes make 50000; the limit keeps 1000, so 49000 are dropped and calls 490 to
// 499 remain.
TEST_F(AgentServerQueue, WithoutAClientOnlyTheNewestWholeCallsWithinTheLimitAreKept) {
    server.SetOutgoingLimit(1000);
    for (int i = 0; i < 500; ++i) server.SendToClient(Chunk(i));
    EXPECT_EQ(server.QueuedBytes(), 1000u);
    EXPECT_EQ(server.DroppedBytes(), 49000u);

    ASSERT_EQ(TCP_Open(&connection, Login()), 1);
    std::string expected;
    for (int i = 490; i < 500; ++i) expected += Chunk(i);
    EXPECT_EQ(ReceiveAtLeast(expected.size()), expected);
    EXPECT_EQ(server.QueuedBytes(), 0u);
}

TEST_F(AgentServerQueue, ACallLargerThanTheLimitStaysWholeAndAloneAndLaterCallsStillArrive) {
    server.SetOutgoingLimit(150);
    server.SendToClient(Chunk(1));
    const std::string large(400, 'L');
    // These 400 bytes exceed the limit of 150 on their own, yet they are kept uncut while the 100
    // bytes queued earlier give way.
    server.SendToClient(large);
    EXPECT_EQ(server.QueuedBytes(), large.size());

    ASSERT_EQ(TCP_Open(&connection, Login()), 1);
    EXPECT_EQ(ReceiveAtLeast(large.size()), large);
    server.SendToClient(Chunk(2));
    EXPECT_EQ(ReceiveAtLeast(100), Chunk(2));
}
