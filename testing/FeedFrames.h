#pragma once
// The wire form of feed frames, as the agent server sends them: the packet's
// 0xFF, its other bytes with 0xFF, 0x00 and 0xFE escaped, and a closing 0x00.
#include <string>
#include <string_view>
#include <vector>

// `packet` begins with its 0xFF; the result is one frame as sent.
std::string StuffFrame(std::string_view packet);
// The packets of a stream of whole frames, unstuffed as the terminal reads
// them; a torn last frame is left out.
std::vector<std::string> UnstuffFrames(const std::string& frames);
