#pragma once
// What the marquee status bar's network, date, time and headline panes
// show, apart from the bar that shows it.
#include <cstdint>
#include <string>

// The network pane's image: offline, good, linked but not logged in, poor.
enum NetworkState { kNetworkOffline = 0, kNetworkGood = 1, kNetworkLinking = 2, kNetworkPoor = 3 };

struct NetworkReadings {
    bool connected = false;
    bool online = false;
    int64_t packets = 0;         // received packets since the last reset
    int64_t checkFailures = 0;   // check failures since the last reset
    int64_t packetCounter = 0;   // the raw counter: nothing changes while it is not positive
};

// The next state of the network pane from the current one.
int NextNetworkState(int current, const NetworkReadings& readings);

// NOTE: a link that is open but has brought nothing for this long is shown
// as stale, well before the idle time-out (two minutes) ends it.
inline constexpr int64_t kStaleLinkMs = 30 * 1000;

struct LinkPaneReadings {
    bool linked = false;            // connected and logged in
    int64_t sinceLastDataMs = 0;
    bool historyUnavailable = false;  // no history server answered the last request
};

// Whether the link pane says the prices are stale.
bool LinkIsStale(const LinkPaneReadings& readings);
// The link pane's words on what is not coming; empty when all comes.
std::string LinkPaneText(const LinkPaneReadings& readings);

// The headline pane's width for a screen: 96 %, 95 % or 94 % of it (from
// 1000 pixels, from 700, below), less the other panes.
int HeadlinePaneWidth(int screenWidth, int otherPanesWidth);

// "到期日期:" and the expiry date; empty without one.
std::string DatePaneText(const std::string& expiryDate);
// The local time as "%X".
std::string TimePaneText();
