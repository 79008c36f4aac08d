/*
 * Simulates a few traders and turns their trades into what the community service shows. Both
 * public ways of trading end in the private Trade, which opens or closes a position for a randomly
 * picked trader and appends to the histories; Serve then sums these up per instrument and hands
 * them to the peer. Nothing is sorted by time, so past days have to be traded before the current
 * ones. Serve works from the state at the call, so later trades need another call to show in
 * levels and summary.
 */
#include "testing/demo/DemoCommunity.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/TextTrim.h"
#include "testing/demo/DemoPace.h"

namespace {

// Counted per instrument, with the oldest dropped first. The traders' own histories and the open
// positions are stored apart and are not cut.
constexpr size_t kTradesKept = 200;

// With nothing to divide by, the ratio is an even "0.50"; otherwise 2 of 3 gives "0.67".
std::string RatioText(int64_t part, int64_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.5);
    return text;
}

}  // namespace

std::string DemoWeekdayBefore(const std::string& date, int weekdays) {
    std::tm day{};
    day.tm_year = std::atoi(date.substr(0, 4).c_str()) - 1900;
    day.tm_mon = std::atoi(date.substr(4, 2).c_str()) - 1;
    day.tm_mday = std::atoi(date.substr(6, 2).c_str());
    // Starting at noon keeps the date right across clock changes: an hour's shift moves the time
    // to 11 or 13 o'clock, still on the same day.
    day.tm_hour = 12;
    day.tm_isdst = -1;
    while (weekdays > 0) {
        --day.tm_mday;
        // Turns day 0 into the last day of the month before and fills in tm_wday for the test
        // below. One weekday before Monday 20150601 steps over 31 and 30 May and gives 20150529.
        std::mktime(&day);
        if (day.tm_wday != 0 && day.tm_wday != 6) --weekdays;
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &day);
    return text;
}

std::string DemoTradeTime(const DemoClock& clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4s-%.2s-%.2s %02d:%02d:%02d", clock.date.c_str(), clock.date.c_str() + 4,
                  clock.date.c_str() + 6, clock.minuteOfDay / 60, clock.minuteOfDay % 60, clock.second);
    return text;
}

std::string DemoPriceText(int64_t units, int decimals) {
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (decimals > 0) {
        // Pads with zeros until one digit is left before the point: 5 units at 4 decimals become
        // "00005", then "0.0005". The sign is added last, so it does not count as a digit.
        if (digits.size() <= static_cast<size_t>(decimals))
            digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    }
    return (units < 0 ? "-" : "") + digits;
}

// The generator's sequence is fixed by the seed, so the same calls in the same order repeat the
// same trades. An added or moved draw changes all that follow it.
CDemoCommunity::CDemoCommunity(uint32_t seed) : m_Random(seed) {}

const std::vector<CDemoCommunity::Trader>& CDemoCommunity::Traders() {
    static const std::vector<Trader> traders = {{reinterpret_cast<const char*>(u8"稳健老王"), "70010001"},
                                                {reinterpret_cast<const char*>(u8"短线小李"), "70010002"},
                                                {reinterpret_cast<const char*>(u8"趋势猎人"), "70010003"},
                                                {reinterpret_cast<const char*>(u8"金牛"), "70010004"}};
    return traders;
}

void CDemoCommunity::TradeThePastDays(const DemoInstrument& instrument, const DemoClock& clock, int days,
                                      int tradesPerDay) {
    // A twentieth of a percent of the price, at least one unit so that low prices still move. At
    // 120000 units the step is 60, and ten steps either way reach 600.
    const int64_t step = std::max<int64_t>(instrument.price / 2000, 1);
    const int sessionMinutes = demo_pace::kSessionMinutes;
    // Counts down so that the oldest day is traded first.
    for (int day = days; day >= 1; --day) {
        DemoClock at = clock;
        at.date = DemoWeekdayBefore(clock.date, day);
        for (int i = 0; i < tradesPerDay; ++i) {
            // Each trade falls at random inside its own equal slice of the session, so the offsets
            // rise with i and need no sorting. There must not be more trades a day than session
            // minutes: the slice would be 0 and the modulo would divide by it.
            at.minuteOfDay = demo_pace::SessionMinuteAt(
                sessionMinutes * i / tradesPerDay +
                static_cast<int>(m_Random() % static_cast<uint32_t>(sessionMinutes / tradesPerDay)));
            at.second = static_cast<int>(m_Random() % 60);
            // The cast comes before the subtraction because the generator's values are unsigned;
            // without it, 3 - 10 would wrap instead of giving -7.
            const int64_t price = instrument.price + step * (static_cast<int64_t>(m_Random() % 21) - 10);
            Trade(instrument, price, DemoTradeTime(at));
        }
    }
}

void CDemoCommunity::Trade(const DemoInstrument& instrument, const DemoClock& clock) {
    Trade(instrument, instrument.price, DemoTradeTime(clock));
}

void CDemoCommunity::Trade(const DemoInstrument& instrument, int64_t units, const std::string& time) {
    const std::string code(TrimRight(instrument.code));
    const std::string price = DemoPriceText(units, instrument.decimals);
    const Trader& trader = Traders()[m_Random() % Traders().size()];
    // One position at most per trader and instrument: whether this key is in m_Open decides
    // between closing and opening.
    const auto key = std::make_pair(code, std::string(trader.loginCode));
    CommunityPeerTrade trade;
    trade.dearName = trader.nickname;
    trade.cName = code;
    trade.inputTime = time;
    trade.price = price;
    trade.loginCode = trader.loginCode;
    CommunityPeerTraderTrade own;
    own.ticket = std::to_string(m_nNextTicket++);
    own.inputTime = time;
    own.tradePrice = price;
    // A closing takes the opening's lots and the opposite side ("1" is bought, "0" sold) and
    // refers to the opening's ticket. The lots and side must be read before the erase, which ends
    // the entry they come from.
    if (auto open = m_Open.find(key); open != m_Open.end()) {
        trade.lots = open->second.lots;
        trade.type = open->second.type == "1" ? "0" : "1";
        trade.tradeType = "3";
        own.refTicket = m_OpenTicket[key];
        own.tradeKind = "2";
        m_Open.erase(open);
    } else {
        trade.lots = std::to_string(1 + m_Random() % 5);
        trade.type = m_Random() % 2 ? "1" : "0";
        trade.tradeType = "1";
        // Half of the openings set a take-profit and a stop-loss, 2% away.
        if (m_Random() % 2) {
            // The sign puts the take-profit on the winning side. For 120000 units at 2 decimals,
            // away is 2400: a buyer gets a limit of 1224.00 and a stop of 1176.00, a seller the
            // reverse.
            const int64_t away = std::max<int64_t>(units / 50, 1) * (trade.type == "1" ? 1 : -1);
            trade.limitPrice = DemoPriceText(units + away, instrument.decimals);
            trade.stopPrice = DemoPriceText(units - away, instrument.decimals);
        }
        own.tradeKind = "1";
        m_Open[key] = trade;
        m_OpenTicket[key] = own.ticket;
    }
    own.type = trade.type;
    auto& trades = m_Trades[code];
    trades.push_back(trade);
    if (trades.size() > kTradesKept) trades.erase(trades.begin());
    m_TraderTrades[key].push_back(own);
}

// Codes are stored without trailing blanks, so a padded one finds nothing and gets the shared
// empty list.
const std::vector<CommunityPeerTrade>& CDemoCommunity::TradesOf(const std::string& code) const {
    static const std::vector<CommunityPeerTrade> none;
    auto found = m_Trades.find(code);
    return found == m_Trades.end() ? none : found->second;
}

void CDemoCommunity::Serve(CCommunityServicePeer& peer) const {
    for (const auto& [code, trades] : m_Trades) {
        std::map<std::string, std::pair<int64_t, int64_t>> lotsByPrice;  // sold, bought
        int64_t boughtOpenings = 0, openings = 0;
        for (const CommunityPeerTrade& trade : trades) {
            const int64_t lots = std::atoll(trade.lots.c_str());
            // A price seen for the first time starts at zero on both sides. Openings and closings
            // both count here, while the opening ratio below skips closings.
            auto& level = lotsByPrice[trade.price];
            (trade.type == "1" ? level.second : level.first) += lots;
            if (trade.tradeType != "1") continue;
            openings += lots;
            if (trade.type == "1") boughtOpenings += lots;
        }
        std::vector<CommunityPeerLevel> levels;
        for (const auto& [price, lots] : lotsByPrice)
            levels.push_back({price, std::to_string(lots.first), std::to_string(lots.second)});
        peer.SetLevels(code, std::move(levels));
        // Summed from the open positions, not the kept trades, so a position counts even after its
        // opening has been dropped from the list. With 3 lots bought and 1 sold, the held ratio is
        // "0.75".
        int64_t boughtHeld = 0, held = 0;
        for (const auto& [key, trade] : m_Open) {
            if (key.first != code) continue;
            const int64_t lots = std::atoll(trade.lots.c_str());
            held += lots;
            if (trade.type == "1") boughtHeld += lots;
        }
        peer.SetSummary(code, {RatioText(boughtOpenings, openings), RatioText(boughtHeld, held),
                               std::to_string(trades.size())});
        peer.SetTrades(code, trades);
    }
    for (const auto& [key, trades] : m_TraderTrades) peer.SetTraderTrades(key.first, key.second, trades);
}
