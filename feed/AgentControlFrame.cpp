/*
 * Recognises two kinds of control frame among the feed's packets. CheckAgentPacket tests the AGENT
 * mark, the type text, the lengths and the check byte before ReturnCode reads the code, and the
 * mark byte after it; a packet that fails any of these yields 0 and leaves result untouched.
 */
#include "feed/AgentControlFrame.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t kSubscriptionReplyMark = 0x27;
constexpr uint8_t kKickOutMark = 0x24;
constexpr int kSubscriptionCodeAt = 13;
constexpr int kKickOutCodeAt = 10;
constexpr int kCodeLength = 6;

// The return code text as atoi reads it: blanks, a sign, digits.
int ReturnCode(const uint8_t* text) {
    // The text "   -12" gives -12; reading stops at the first other character, and no digits give
    // 0.
    int i = 0;
    while (i < kCodeLength && text[i] == ' ') ++i;
    bool negative = false;
    if (i < kCodeLength && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    while (i < kCodeLength && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    return negative ? -value : value;
}

}  // namespace

uint8_t AgentCheckByte(const uint8_t* bytes, int length) {
    uint8_t check = 0;
    for (int i = 0; i < length; ++i) check ^= bytes[i];
    // An XOR of 16 becomes 34, while 17 stays as it is.
    if (check <= 16 || check == 255) check = static_cast<uint8_t>(check + 18);
    return check;
}

int CheckAgentPacket(const uint8_t* packet, int length, int32_t* result) {
    if (length <= 5) return 0;
    if (std::memcmp(packet + 1, "AGENT", 5) != 0) return 0;
    // Bytes 7 to 9 must exist before the check byte at length - 2.
    if (length < 12) return 0;
    const std::string_view type(reinterpret_cast<const char*>(packet + 8), 2);
    const bool subscriptionReply = type == " 5";
    if (!subscriptionReply && type != " 6") return 0;
    const int codeAt = subscriptionReply ? kSubscriptionCodeAt : kKickOutCodeAt;
    // The code must end before the check byte, so a subscription reply needs at least 13 + 6 + 2 =
    // 21 bytes and a kick-out notice 18.
    if (codeAt + kCodeLength > length - 2) return 0;
    if (AgentCheckByte(packet, length - 2) != packet[length - 2]) return 0;
    const int code = ReturnCode(packet + codeAt);
    if (subscriptionReply) {
        if (packet[7] != kSubscriptionReplyMark) return 0;
        if (code == -12) {
            *result = kAgentRefused;
            return -1;
        }
        *result = kAgentAccepted;
        return 1;
    }
    if (packet[7] != kKickOutMark) return 0;
    *result = code == -13 ? kAgentKickedOut : kAgentRefused;
    return 1;
}
