/*
 * Runs packets from a test agent server through the socket, the receive ring and the data thread
 * into the decoder, and checks what arrives. The fixture opens the connection and then plays the
 * receive thread itself: each pass reads the socket once, writes the data to the ring and lets the
 * data thread convert what is there. Agent control frames are sorted out before decoding and reach
 * the tests as replies, not as records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "feed/AgentConnection.h"
#include "feed/AgentControlFrame.h"
#include "feed/AgentRequests.h"
#include "feed/AgentServerList.h"
#include "feed/DataThread.h"
#include "feed/FeedFlags.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/ShareBuf.h"
#include "platform/TestSupport.h"
#include "testing/AgentFrames.h"
#include "testing/AgentServer.h"
#include "testing/FeedFrames.h"
#include "testing/FeedPacketEncoder.h"

namespace {

// The agent server's bytes travel the whole way: socket, receive ring, data
// thread, decoder. The test drives the receive side itself.
class FeedPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FeedDecoderInit(0);
        FeedRecordDecoderInit(0);
        ring.SetSize(kRingBytes);
        ring.Create();
        // The server must be running before its entry is put in the list from which TCP_Open takes
        // its target.
        ASSERT_TRUE(server.Start());
        g_AgentServers.Clear();
        g_AgentServers.Append(server.Entry());
        connection.idleTimeout = 5;
        CLoginAgentReq request;
        request.m_strUserName = "TRADER";
        ASSERT_EQ(TCP_Open(&connection, request), 1);
        g_nLinkState = 2;
    }
    void TearDown() override {
        g_nLinkState = 0;
        g_bLoggedIn = 0;
        TCP_Close(&connection);
        g_AgentServers.Clear();
    }
    // What the receive thread does, until `frames` frames were converted.
    void ReceiveUntil(size_t frames) {
        // Agent control frames do not add to the total, so `frames` must count feed packets only.
        // The limit of 2000 passes ends the wait if frames are missing, and the test's own checks
        // then fail.
        for (int i = 0; i < 2000 && decoded.size() + dropped < frames; ++i) {
            if (TCP_Input(&connection) == kTcpData) ring.Write(connection.buffer.get(), connection.received);
            thread.RunPass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    platform::ScopedInstallFolder folder;
    CShareBuf ring;
    CAgentServer server;
    TCP_CONNECTION connection;
    std::vector<FEED_RECORD> decoded;
    size_t dropped = 0;
    std::vector<intptr_t> agentReplies;
    // Declared last because it keeps a reference to the ring and its callbacks fill the members
    // above; it is destroyed before them.
    CDataThread thread{ring,
                       MainFrameLink{{},
                                     [this](uint32_t, intptr_t, intptr_t lParam, int) { agentReplies.push_back(lParam); },
                                     {}},
                       [this](uint8_t* frame, uint16_t length, int32_t* result, char*) -> int16_t {
                           FEED_RECORD record;
                           // Must come before decoding, or a control frame would be counted as
                           // dropped.
                           if (CheckAgentPacket(frame, length, result)) return 18;
                           if (DecodeFeedPacket(frame, length, &record) > 0)
                               decoded.push_back(record);
                           else
                               ++dropped;
                           return 1;
                       },
                       nullptr};
};

}  // namespace

TEST_F(FeedPipelineTest, DamagedFrameIsDroppedAndTheFramesAroundItArrive) {
    std::string damaged = StuffFrame(QuotePricePacket('i', "CL1612", {{1, "6512"}}, 0x31));
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
    server.SendToClient(StuffFrame(QuotePricePacket('H', "AG1612", {{1, "4120"}}, 0x12)) + damaged +
                        StuffFrame(TradePacket("IF1612", {{1, "402150"}, {3, "12"}}, "093015", 0x6D)) +
                        StuffFrame(SubscriptionReplyPacket(1)));
    // Two good packets and the damaged one make three; the subscription reply is not counted.
    ReceiveUntil(3);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].Code(), "AG1612");
    EXPECT_EQ(decoded[1].Letter(), 'n');
    EXPECT_EQ(decoded[1].Code(), "IF1612");
    EXPECT_EQ(dropped, 1u);
    // The total stays at three, so each call runs through all its passes and gives the reply time
    // to arrive.
    for (int i = 0; i < 200 && agentReplies.empty(); ++i) ReceiveUntil(4);
    EXPECT_EQ(agentReplies, std::vector<intptr_t>{1});
}

TEST_F(FeedPipelineTest, ManyFramesInSmallSocketReadsAllArrive) {
    // With one read per pass, 2000 passes bring at most 14000 bytes, about 46 for each of the 300
    // frames.
    connection.bufferSize = 7;  // socket reads of a few bytes cut every frame
    std::string stream;
    for (int i = 0; i < 300; ++i)
        stream += StuffFrame(QuotePricePacket('o', "600000", {{1, std::to_string(1000 + i)}}, static_cast<uint8_t>(i % 128)));
    server.SendToClient(stream);
    ReceiveUntil(300);
    ASSERT_EQ(decoded.size(), 300u);
    EXPECT_EQ(dropped, 0u);
    // The last value, 1299, behind its length 4 shows that the final frame also came last.
    EXPECT_STREQ(decoded[299].Slot(0), "41299");
}
