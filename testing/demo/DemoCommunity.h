#pragma once
// The trading community of the demo: a few traders who open and close
// positions in the demo instruments at their walking prices, during the demo
// clock's session. Its price levels, summary and trade stream are what the
// community service serves.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing/CommunityServicePeer.h"
#include "testing/demo/DemoMarket.h"

class CDemoCommunity {
public:
    explicit CDemoCommunity(uint32_t seed);

    // Trades in the sessions of the `days` weekdays before the clock's date,
    // a few a day, in time order, at prices near the instrument's.
    void TradeThePastDays(const DemoInstrument& instrument, const DemoClock& clock, int days, int tradesPerDay);
    // One trader's trade at the instrument's price and the clock's time: an
    // opening when the trader holds none of it, else the closing of it.
    void Trade(const DemoInstrument& instrument, const DemoClock& clock);

    // Levels, summary, trades and each trader's trades of every instrument.
    void Serve(CCommunityServicePeer& peer) const;

    const std::vector<CommunityPeerTrade>& TradesOf(const std::string& code) const;

    struct Trader {
        const char* nickname;  // UTF-8
        const char* loginCode;
    };
    static const std::vector<Trader>& Traders();

private:
    void Trade(const DemoInstrument& instrument, int64_t price, const std::string& time);

    std::mt19937 m_Random;
    uint64_t m_nNextTicket = 100001;
    std::map<std::string, std::vector<CommunityPeerTrade>> m_Trades;
    std::map<std::pair<std::string, std::string>, std::vector<CommunityPeerTraderTrade>> m_TraderTrades;
    // The opening trade each trader still holds, by code and login code.
    std::map<std::pair<std::string, std::string>, CommunityPeerTrade> m_Open;
    std::map<std::pair<std::string, std::string>, std::string> m_OpenTicket;
};

// The weekday `weekdays` weekdays before a "YYYYMMDD" date, in that form.
std::string DemoWeekdayBefore(const std::string& date, int weekdays);
// "YYYY-MM-DD hh:mm:ss" of the demo clock.
std::string DemoTradeTime(const DemoClock& clock);
// A price in units of the last decimal as a text with those decimals.
std::string DemoPriceText(int64_t units, int decimals);
