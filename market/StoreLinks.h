#pragma once
// What the store asks of the layers above it. The feed registers these at
// start-up (the allowed markets of the agent login, the agent link's
// connected flag); until then the store sees no markets and no link.
#include <functional>
#include <string>

void SetAllowedMarketsSource(std::function<std::string()> source);
// The allowed-market list of the login: ids in decimal, each followed by ";".
std::string AllowedMarkets();

void SetAgentConnectedSource(std::function<bool()> source);
// Whether each source is registered.
bool HasAllowedMarketsSource();
bool HasAgentConnectedSource();
bool IsAgentConnected();
