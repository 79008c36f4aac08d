/*
 * Builds agent reply packets as raw bytes: a fixed head, a six-character return code, a 0x01 byte
 * and a check byte computed over everything before it.
 */
#include "testing/AgentFrames.h"

#include <cstdio>

#include "feed/AgentControlFrame.h"

namespace {

std::string WithCheckByte(std::string packet) {
    packet.push_back(static_cast<char>(
        AgentCheckByte(reinterpret_cast<const uint8_t*>(packet.data()), static_cast<int>(packet.size()))));
    return packet;
}

std::string CodeText(int returnCode) {
    char text[16];
    // Right-aligned: 42 becomes four spaces and "42". Longer numbers keep their first six
    // characters.
    std::snprintf(text, sizeof text, "%6d", returnCode);
    return std::string(text).substr(0, 6);
}

}  // namespace

std::string SubscriptionReplyPacket(int returnCode) {
    // The literal is split after \xFF because the A of AGENT would otherwise be read as another
    // hex digit.
    std::string packet = "\xFF" "AGENT\x01\x27 5\x01\x02\x01";
    packet += CodeText(returnCode);
    packet.push_back('\x01');
    return WithCheckByte(packet);
}

std::string KickOutPacket(int returnCode) {
    std::string packet = "\xFF" "AGENT\x01\x24 6";
    packet += CodeText(returnCode);
    packet.push_back('\x01');
    return WithCheckByte(packet);
}
