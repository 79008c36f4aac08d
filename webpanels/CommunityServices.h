#pragma once
// What the community panel needs of the frame above it, set at start-up.
#include <functional>
#include <string>

struct CommunityServices {
    // Opens an address in the frame's web window under `title`.
    std::function<void(const std::string& title, const std::string& address)> showWebWindow;
    // The frame's page mode (15: the live-trading mode of command 11003).
    std::function<int()> pageMode;

    static CommunityServices& Get();
};
