#pragma once
// What the live-trade list and the period choice ask of the community panel
// they sit in. The panel implements it; the list holds it, not owned.
#include <cstdint>
#include <string>

#include "chart/TradeMarkers.h"
#include "webpanels/CommunityRecords.h"

// lParam: a new 30-byte block with a trader's login code; the panel frees it.
inline constexpr uint32_t WM_ZBPT_USER_TRADES = 0x1601;
// Posted by the trader's-trades worker after a good reply; no parameters.
inline constexpr uint32_t WM_ZBPT_TRADES_READY = 0x1602;

class ICommunityPanel {
public:
    virtual ~ICommunityPanel() = default;
    // The latest community trades, oldest first. User-interface thread only;
    // the panel hands them over only while no worker writes them.
    virtual const TradeTrends& CurrentTradeTrends() const = 0;
    // Clears the panel's trade marks, keeps `mark` as the only one and, on a
    // real-time page, shows it on the host's chart (its price pane current).
    virtual void MarkSingleTrade(const tagZbptPoint& mark) = 0;
    // Asks for every trade of the trader; the marks follow when they arrive.
    virtual void AskTradersTrades(const std::string& loginCode) = 0;
    // The period choice changed: the live report is asked for again.
    virtual void OnCycleChanged() = 0;
};
