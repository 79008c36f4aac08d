#include "feed/AgentEnvelope.h"

#include <cstdio>

std::string FormatAgentHeader(std::string_view type, int totalLength, LengthPadding padding) {
    char header[64];
    const std::string typeText(type.substr(0, 2));
    std::snprintf(header, sizeof header, padding == LengthPadding::Zeros ? "%6s%c%06d%c%2s%c%c" : "%6s%c%6d%c%2s%c%c",
                  "RZINFO", kFieldEnd, totalLength, kFieldEnd, typeText.c_str(), kFieldEnd, kHeaderEnd);
    return header;
}
