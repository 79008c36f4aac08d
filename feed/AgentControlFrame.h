#pragma once
// The agent's control frames mixed into the feed: the reply to a
// subscription request and the notice that the account logged in elsewhere.
#include <cstdint>

// Agent check byte: XOR of the bytes; a result of 0 to 16 or 255 has 18
// added (255 becomes 17), so it is never a frame byte.
uint8_t AgentCheckByte(const uint8_t* bytes, int length);

enum AgentControlResult : int32_t {
    kAgentRefused = 0,
    kAgentAccepted = 1,
    kAgentKickedOut = 2,
};

// `packet` is an unstuffed frame followed by its zero; `length` counts the
// zero. 0 when it is not a control frame; otherwise nonzero, with `result`
// set to one of AgentControlResult.
int CheckAgentPacket(const uint8_t* packet, int length, int32_t* result);
