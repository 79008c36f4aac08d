#pragma once
// The agent's control frames as the agent server mixes them into the feed,
// unstuffed (StuffFrame gives their wire form).
#include <string>

// The reply to a subscription request with its return code ("%6d").
std::string SubscriptionReplyPacket(int returnCode);
// The notice that the account logged in elsewhere (return code -13), or
// another code for a notice the terminal does not act on.
std::string KickOutPacket(int returnCode = -13);
