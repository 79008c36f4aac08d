/*
 * Builds agent messages as text: MessageBody appends fields and end marks, each call returning the
 * body for chaining, and WrapAgentMessage puts the header in front.
 */
#include "feed/AgentEnvelope.h"

#include <cstdio>

std::string FormatAgentHeader(std::string_view type, int totalLength, LengthPadding padding) {
    char header[64];
    const std::string typeText(type.substr(0, 2));
    // The widths keep the header's size constant for lengths up to 999999; a one-character type
    // "5" becomes " 5".
    std::snprintf(header, sizeof header, padding == LengthPadding::Zeros ? "%6s%c%06d%c%2s%c%c" : "%6s%c%6d%c%2s%c%c",
                  "RZINFO", kFieldEnd, totalLength, kFieldEnd, typeText.c_str(), kFieldEnd, kHeaderEnd);
    return header;
}

MessageBody& MessageBody::Field(std::string_view text) {
    text_ += text;
    text_ += kFieldEnd;
    return *this;
}

MessageBody& MessageBody::Field(int value) { return Field(std::to_string(value)); }

MessageBody& MessageBody::EndRecord() {
    text_ += kRecordEnd;
    return *this;
}

MessageBody& MessageBody::EndTable() {
    text_ += kTableEnd;
    return *this;
}

MessageBody& MessageBody::EndMessage() {
    text_ += kMessageEnd;
    return *this;
}

std::string WrapAgentMessage(std::string_view type, const std::string& body) {
    // Cut before the header is made, so the length written there counts the bytes really kept plus
    // the header.
    const std::string kept = body.substr(0, kMaxFormattedMessage - kAgentHeaderSize);
    return FormatAgentHeader(type, static_cast<int>(kept.size()) + kAgentHeaderSize) + kept;
}
