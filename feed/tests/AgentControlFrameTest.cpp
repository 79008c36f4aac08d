/*
 * Hands built packets to CheckAgentPacket and reads its two answers: the return value, 0 for a
 * packet that is no control frame, and the result code written through the pointer. The last test
 * checks AgentCheckByte by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "feed/AgentControlFrame.h"
#include "testing/AgentFrames.h"

namespace {

// The packet as the converter holds it: the unstuffed frame and its zero.
int Check(std::string packet, int32_t* result) {
    // Added to a copy, and counted in the size passed on.
    packet.push_back('\0');
    return CheckAgentPacket(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()),
                            result);
}

}  // namespace

TEST(AgentControlFrame, SubscriptionReplyIsAcceptedUnlessItsCodeIsMinus12) {
    int32_t result = -1;
    EXPECT_EQ(Check(SubscriptionReplyPacket(1), &result), 1);
    EXPECT_EQ(result, kAgentAccepted);
    EXPECT_EQ(Check(SubscriptionReplyPacket(-12), &result), -1);
    EXPECT_EQ(result, kAgentRefused);
    // Being negative is not enough: -3 is accepted, -12 refused.
    EXPECT_EQ(Check(SubscriptionReplyPacket(-3), &result), 1);
    EXPECT_EQ(result, kAgentAccepted);
}

TEST(AgentControlFrame, KickOutNoticeWithMinus13IsAKickOutAndOtherCodesAreNot) {
    int32_t result = -1;
    EXPECT_NE(Check(KickOutPacket(-13), &result), 0);
    EXPECT_EQ(result, kAgentKickedOut);
    // Still a control frame, hence not 0, but without the kick-out result.
    EXPECT_NE(Check(KickOutPacket(-5), &result), 0);
    EXPECT_EQ(result, kAgentRefused);
}

TEST(AgentControlFrame, PacketsThatAreNotControlFramesAreLeftToTheDecoder) {
    // An arbitrary marker: it must survive, because the result is left alone when the return value
    // is 0.
    int32_t result = 77;
    std::string wrongCheck = SubscriptionReplyPacket(1);
    wrongCheck.back() = static_cast<char>(wrongCheck.back() ^ 0x40);
    std::string wrongMark = KickOutPacket();
    wrongMark[7] = 0x27;
    std::string wrongType = SubscriptionReplyPacket(1);
    wrongType[9] = '7';
    const std::string cases[] = {wrongCheck, wrongMark, wrongType, "\xFF" "AGEN", "\xFF" "AGENT\x01\x27 5",
                                 std::string("\xFF" "QUOTE\x01\x27 5\x01\x02\x01     1\x01", 20)};
    for (const std::string& packet : cases) EXPECT_EQ(Check(packet, &result), 0) << packet.size();
    EXPECT_EQ(result, 77);
}

// Equal bytes cancel to 0. The values 0, 5 and 0xFF are moved up by 18: 0 gives 18, 5 gives 23,
// and 255 gives 273, which wraps to 17. 0x40 stays.
TEST(AgentControlFrame, CheckByteAvoidsFrameBytes) {
    const uint8_t zero[] = {0x41, 0x41};
    const uint8_t five[] = {0x05};
    const uint8_t all[] = {0xFF};
    const uint8_t plain[] = {0x40};
    EXPECT_EQ(AgentCheckByte(zero, 2), 18);
    EXPECT_EQ(AgentCheckByte(five, 1), 23);
    EXPECT_EQ(AgentCheckByte(all, 1), 17);
    EXPECT_EQ(AgentCheckByte(plain, 1), 0x40);
}
