#pragma once
// FIXME: stands in for the login dialog and its thread until the login
// lands; start-up goes on as a guest. The login replaces this file.
#include <atomic>
#include <string>

// 1 after a guest login, 0 after a login with an account (the login's flag;
// while it is set left clicks on the marquee are ignored).
inline std::atomic<bool> GuestLoginFlag{false};

struct LoginOutcome {
    bool accepted = false;
    bool cancelled = false;
    int selectedServer = 0;
};

// The allowed-market list of a login that grants every exchange of
// CODE\CODEBOOK.DAT: ids in decimal, each followed by ";".
std::string EveryCodeBookMarket();

// Logs in as a guest: sets the guest flag and gives the store the allowed
// markets (setup.ini [USERINFO] Power when it holds some, else every
// exchange of the code book). Always accepted.
LoginOutcome RunGuestLoginStandIn(const std::string& storedAllowedMarkets);
